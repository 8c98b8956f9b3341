/*
 * Empties the account set from a maintenance dialog with two actions: clearing bills and full
 * initialisation. Each button first asks a yes/no question and then asks for the action's own name
 * to be typed. Only after both does it pass a SystemMaintenance emptying function to
 * runMaintenance. That method disables both buttons, rewires the LongWork signals for this run and
 * starts the work. On success the company data is reloaded through DM and the dialog closes as
 * accepted; failure and cancel only show a prompt.
 */
#include "admin/TfrmSystemInit.h"

#include "admin/AdminHooks.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/SystemMaintenance.h"
#include "frameworks/LongWork.h"
#include "frameworks/LongWorkBar.h"
#include "frameworks/WindowRegistry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmSystemInit, "frmSystemInit")

namespace {

// Builds one framed row. A bold dark-red warning line and a plain advice line are stacked on the
// left and take the spare width (stretch 1); the action button sits on the right. The button is
// reparented into the group and is not auto-default, so it never becomes the default button just
// by taking focus.
QGroupBox* group(QWidget* parent, const QString& title, const QString& note, const QString& advice, QPushButton* button)
{
    auto* g = new QGroupBox(title, parent);
    auto* lay = new QHBoxLayout(g);
    auto* texts = new QVBoxLayout;
    auto* n = new QLabel(note, g);
    n->setStyleSheet(QStringLiteral("color:#b00000;font-weight:bold;"));
    texts->addWidget(n);
    texts->addWidget(new QLabel(advice, g));
    lay->addLayout(texts, 1);
    button->setParent(g);
    button->setMinimumWidth(90);
    button->setAutoDefault(false);
    lay->addWidget(button);
    return g;
}

} // namespace

TfrmSystemInit::TfrmSystemInit(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSystemInit"));
    setWindowTitle(QStringLiteral("系统维护"));
    setMinimumSize(460, 260);
    auto* lay = new QVBoxLayout(this);
    btnClear = new QPushButton(QStringLiteral("数据清理"));
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnInit = new QPushButton(QStringLiteral("初始化"));
    btnInit->setObjectName(QStringLiteral("btnInit"));
    lay->addWidget(group(this, QStringLiteral("数据清理"), QStringLiteral("数据清理：删除所有单据数据，保留基本资料!"),
                         QStringLiteral("建议数据清理之前先备份数据！"), btnClear));
    lay->addWidget(group(this, QStringLiteral("初始化"), QStringLiteral("初始化：删除所有数据！"),
                         QStringLiteral("建议初始化之前先备份数据！"), btnInit));
    lay->addStretch(1);
    // The bar is built over this window's own LongWork, so it follows exactly the run that
    // runMaintenance starts.
    work = new LongWork(this);
    workBar = new LongWorkBar(work, this);
    workBar->setStartText(QStringLiteral("正在处理…"));
    lay->addWidget(workBar);
    connect(btnClear, &QPushButton::clicked, this, &TfrmSystemInit::btnClearClick);
    connect(btnInit, &QPushButton::clicked, this, &TfrmSystemInit::btnInitClick);
}

// Returns true only when the trimmed answer equals word exactly; for example " 初始化 " passes for
// "初始化". An empty answer returns false with no message, and any other mismatch also shows a hint
// that nothing was done.
bool TfrmSystemInit::confirmTyped(const QString& word)
{
    const QString typed = AdminHooks::askText()(this, QStringLiteral("系统信息"),
                                                QStringLiteral("此操作不能撤消。请输入“%1”以确认：").arg(word));
    if (typed.trimmed() == word) return true;
    if (!typed.isEmpty()) Prompt::hint(QStringLiteral("输入的确认文字不符，未做任何操作。"));
    return false;
}

void TfrmSystemInit::btnClearClick()
{
    // The question comes first and the typed confirmation only after a yes, so both must pass
    // before any data is touched.
    if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("是否要进行数据清理?"))) return;
    if (!confirmTyped(QStringLiteral("数据清理"))) return;
    runMaintenance(SystemMaintenance::clearBills, QStringLiteral("数据清理成功！"), QStringLiteral("数据清理失败！"));
}

void TfrmSystemInit::btnInitClick()
{
    if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("是否要进行初始化?"))) return;
    if (!confirmTyped(QStringLiteral("初始化"))) return;
    runMaintenance(SystemMaintenance::initialiseAll, QStringLiteral("初始化成功！"), QStringLiteral("初始化失败！"));
}

// Runs one emptying off the window's thread in one transaction, its steps on the strip;
// "取消" (or closing the window) rolls it back whole. Reports the real outcome.
void TfrmSystemInit::runMaintenance(void (*emptying)(Database&, const StepProgress&), const QString& done, const QString& failed)
{
    btnClear->setEnabled(false);
    btnInit->setEnabled(false);
    // Drops the handlers a previous run attached to the work, so a second run in the same window
    // does not prompt or re-enable twice.
    disconnect(work, nullptr, this, nullptr);
    connect(work, &LongWork::ended, this, [this] {
        btnClear->setEnabled(true);
        btnInit->setEnabled(true);
    });
    connect(work, &LongWork::failed, this, [failed](const QString& error) {
        Prompt::hint(failed + QStringLiteral("\n") + error, Prompt::Critical);
    });
    connect(work, &LongWork::cancelled, this, [] { Prompt::hint(QStringLiteral("操作已取消，数据未作任何改动。")); });
    work->start(
        [emptying](LongWork::Context& c) {
            // Adapts the context's progress reporting to the StepProgress callback that the
            // emptying expects. The context is captured by reference, so the callback is valid
            // only during this call, and the returned true only marks completion.
            emptying(c.db(), [&c](int step, int steps, const QString& what) { c.progress(step, steps, what); });
            return QVariant(true);
        },
        [this, done](const QVariant&) {
            // Runs only after success: the company data is reloaded so the rest of the program
            // sees the emptied set before the dialog closes with accept.
            DM->LoadCompany();
            Prompt::hint(done);
            accept();
        });
}
