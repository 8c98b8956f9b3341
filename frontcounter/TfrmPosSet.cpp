/*
 * Lets the operator choose how counter receipts are handled on this workstation, and opens the
 * receipt layout settings. The combo box lists CounterReceipt's mode captions with the stored mode
 * selected. Only OK writes the chosen index back, so Cancel leaves the mode as it was.
 */
#include "frontcounter/TfrmPosSet.h"

#include "frameworks/CounterReceipt.h"
#include "frameworks/WindowRegistry.h"
#include "printing/ReceiptSettings.h"
#include "printing/TfrmReportSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmPosSet, "frmPosSet")

TfrmPosSet::TfrmPosSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPosSet"));
    setWindowTitle(QStringLiteral("前台设置"));
    cbReceipt = new QComboBox(this);
    cbReceipt->setObjectName(QStringLiteral("cbReceipt"));
    // The captions must be in the same order as CounterReceipt::Mode, because the row index is
    // both read from that enum and stored back as it.
    cbReceipt->addItems(CounterReceipt::modeCaptions());
    cbReceipt->setCurrentIndex(int(CounterReceipt::mode()));
    btnReceiptSet = new QPushButton(QStringLiteral("小票设置..."), this);
    // Not auto-default, so Enter in the dialog goes to OK rather than opening the settings.
    btnReceiptSet->setAutoDefault(false);
    btnOK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    btnOK->setDefault(true);
    btnCancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("小票打印："), this), 0, 0);
    grid->addWidget(cbReceipt, 0, 1);
    grid->addWidget(btnReceiptSet, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("只对本机有效；状态栏上也可随时切换。"), this), 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);

    // The settings dialog is built for the sale window's receipt and runs modally; its result is
    // not used here.
    connect(btnReceiptSet, &QPushButton::clicked, this, [this] {
        TfrmReportSet set(ReceiptSettings::kSaleWindow, this);
        set.exec();
    });
    connect(btnOK, &QPushButton::clicked, this, &TfrmPosSet::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPosSet::accept()
{
    CounterReceipt::setMode(CounterReceipt::Mode(cbReceipt->currentIndex()));
    QDialog::accept();
}
