#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The connection-setup window: create or open an account set on this workstation (SQLite)
// or on the shop's PostgreSQL server, set admin's password and write system.ini.
class TfrmSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetup(const QString& iniPath, QWidget* parent = nullptr);

    QRadioButton* rbSqlite;
    QRadioButton* rbPg;
    QLineEdit* edFile;
    QLineEdit* edHost;
    QLineEdit* edPort;
    QLineEdit* edDatabase;
    QLineEdit* edUser;
    QLineEdit* edPassword;
    QLineEdit* edPassword2;
    QCheckBox* cbDemo;
    QLabel* lblState;

    // Creates or upgrades the account set and writes system.ini; false with a message.
    bool apply();

private:
    void switchKind();
    QString m_iniPath;
};
