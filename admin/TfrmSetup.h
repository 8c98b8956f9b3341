#pragma once
#include <QDialog>

struct ConnectionSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QPushButton;

// The setup window (帐套设置), also the guided first start: three choices — the demo shop; a
// new shop on this computer (SQLite in the user's data folder); a new or existing shop on the
// shop's PostgreSQL server — then the one page the choice needs. It creates or opens the
// account set and writes system.ini; a server password goes to ~/.pgpass, never to the ini.
class TfrmSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetup(const QString& iniPath, QWidget* parent = nullptr);

    enum Page { Choices, Demo, Local, Server };

private:
    QWidget* choicesPage();
    QWidget* demoPage();
    QWidget* localPage();
    QWidget* serverPage();
    void showPage(Page page);
    void finish();
    bool finishDemo();
    bool finishLocal();
    bool finishServer();
    void testConnection();
    // Creates or opens the SQLite account set `file`; false with a message.
    bool useSqlite(const QString& file, const QString& password, const QString& password2, bool demo,
                   const QString& shopName);
    bool passwordsAgree(QLineEdit* a, QLineEdit* b);
    bool writeIni(const ConnectionSettings& c);

    QString m_iniPath;
    QStackedWidget* m_pages;
    QPushButton* m_back;
    QPushButton* m_finish;
    QLabel* m_busy;
    // Demo
    QLineEdit* edDemoPassword;
    // Local
    QLineEdit* edShopName;
    QLineEdit* edFile;
    QLineEdit* edPassword;
    QLineEdit* edPassword2;
    // Server
    QLineEdit* edHost;
    QLineEdit* edPort;
    QLineEdit* edDatabase;
    QLineEdit* edUser;
    QLineEdit* edServerPassword;
    QCheckBox* cbCreate;
    QLineEdit* edPgAdmin;
    QLineEdit* edPgAdmin2;
    QLabel* lblTest;
};
