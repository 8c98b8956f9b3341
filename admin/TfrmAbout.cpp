/*
 * Shows a frameless, rounded About card painted with the program banner, with service contact
 * details read from the [abount] group of abount.ini. iniPath picks the file to use, ensureIni
 * creates it with empty keys if it is missing, and the constructor then fills one label per key.
 * The Phone and Fax rows are loaded but hidden. The window's shape follows a rounded rectangle on
 * resize, and a double-click closes it.
 */
#include "admin/TfrmAbout.h"

#include "core/SystemIni.h"

#include "frameworks/Artwork.h"
#include "frameworks/WindowRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmAbout, "frmAbout")

namespace {
// The keys written into a new ini; the constructor reads the same names.
const char* const kKeys[] = {"Phone", "Fax", "Web", "QQ", "LinkMan", "Mobile"};
}

QString TfrmAbout::iniPathOverride;

QString TfrmAbout::iniPath()
{
    // A non-empty override takes precedence over both standard locations.
    if (!iniPathOverride.isEmpty()) return iniPathOverride;
    // Beside the program (a portable copy); installed, the shared data folder's.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/abount.ini");
    const QString shared = SystemIni::sharedDataFolder() + QStringLiteral("/abount.ini");
    // The shared file is used only when none exists beside the program and the shared one does.
    // Otherwise the path beside the program is returned even if it does not exist, and ensureIni
    // then tries to create it there.
    return !QFile::exists(beside) && QFile::exists(shared) ? shared : beside;
}

void TfrmAbout::ensureIni(const QString& path)
{
    if (QFile::exists(path)) return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return; // a read-only program folder: show empty values
    QByteArray text = "[abount]\n";
    // Each key gets an empty value, so the card shows blanks until someone fills in the file.
    for (const char* key : kKeys) text += QByteArray(key) + "=\n";
    f.write(text);
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(420, 300);

    lblVersion = new QLabel(QStringLiteral("V10"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setStyleSheet(QStringLiteral("color:white;font-weight:bold;font-size:11pt;"));
    // Absolute geometry inside the fixed 420×300 card places the version at the top right.
    lblVersion->setGeometry(350, 14, 50, 20);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* box = new QWidget(this);
    box->setGeometry(70, 160, 300, 128);
    box->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(4);
    form->setLabelAlignment(Qt::AlignRight);
    // Builds a caption and value pair in the form; hidden rows keep their labels, so they can
    // still be filled from the ini.
    auto row = [&](const QString& caption, const QString& name, bool visible) {
        auto* label = new QLabel(caption, box);
        auto* value = new QLabel(box);
        value->setObjectName(name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, value);
        label->setVisible(visible);
        value->setVisible(visible);
        return value;
    };
    QQ = row(QStringLiteral("技术QQ："), QStringLiteral("QQ"), true);
    Web = row(QStringLiteral("网址："), QStringLiteral("Web"), true);
    Mobile = row(QStringLiteral("服务手机："), QStringLiteral("Mobile"), true);
    LinkMan = row(QStringLiteral("服务人员："), QStringLiteral("LinkMan"), true);
    Phone = row(QStringLiteral("电话："), QStringLiteral("Phone"), false);
    Fax = row(QStringLiteral("传真："), QStringLiteral("Fax"), false);

    const QString path = iniPath();
    ensureIni(path);
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("abount"));
    Phone->setText(ini.value(QStringLiteral("Phone")).toString());
    Fax->setText(ini.value(QStringLiteral("Fax")).toString());
    Web->setText(ini.value(QStringLiteral("Web")).toString());
    QQ->setText(ini.value(QStringLiteral("QQ")).toString());
    LinkMan->setText(ini.value(QStringLiteral("LinkMan")).toString());
    Mobile->setText(ini.value(QStringLiteral("Mobile")).toString());
}

void TfrmAbout::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The banner carries the product title and no second line; the labels draw on top of it.
    Artwork::paintBanner(p, rect(), QStringLiteral("澄序汽车美容维修管理系统"), QString());
}

void TfrmAbout::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The window takes the shape of its picture: a rounded card.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    // The mask gives the frameless window rounded corners of radius 10. Since the size is fixed,
    // this in practice happens once, at the first resize.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

// Without a title bar, a double-click is how the card closes.
void TfrmAbout::mouseDoubleClickEvent(QMouseEvent*) { accept(); }
