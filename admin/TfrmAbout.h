#pragma once
#include <QDialog>

class QLabel;

// The about window: the version and the service contacts kept in "abount.ini" in the
// program folder. Borderless; a double click closes it.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    // The contact file; created with its six keys empty when missing.
    static QString iniPath();
    static QString iniPathOverride; // tests
    static void ensureIni(const QString& path);

    QLabel* lblVersion;
    QLabel* QQ;
    QLabel* Web;
    QLabel* Mobile;
    QLabel* LinkMan;
    QLabel* Phone; // hidden, with its caption
    QLabel* Fax;   // hidden, with its caption

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
};
