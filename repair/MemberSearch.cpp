/*
 * Turns a QLineEdit into a member picker. Each edit searches the member lookup for up to 30
 * matches by name or card code and lists them in a completer popup. Picking one writes the
 * member's name into the box and passes the key to the callback. The model and completer are
 * parented to the edit, so they live exactly as long as it does.
 */
#include "repair/MemberSearch.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "frameworks/ActionGuard.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>

void MemberSearch::attach(QLineEdit* edit, std::function<void(const QString& clientID)> chosen)
{
    auto* model = new QStandardItemModel(edit);
    auto* completer = new QCompleter(model, edit);
    // Unfiltered mode shows every row the search returned. An item's text, "name  code", would not
    // prefix-match a typed card code.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    edit->setCompleter(completer);
    edit->setPlaceholderText(QStringLiteral("输入姓名或卡号"));
    // This listens to textEdited rather than textChanged, so the setText in the activated handler
    // does not start a new search.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [model](const QString& t) {
        model->clear();
        if (t.trimmed().isEmpty()) return;
        ActionGuard::run([&] {
            LookupList& members = DM->lookup(QStringLiteral("qryClientInfo"));
            for (const QSqlRecord& r : members.search({QStringLiteral("FClientName"), QStringLiteral("FClientCode")}, t.trimmed(), 30)) {
                auto* item = new QStandardItem(r.value(QStringLiteral("FClientName")).toString() + QStringLiteral("  ")
                                               + r.value(QStringLiteral("FClientCode")).toString());
                // The member key rides in UserRole, and the activated handler reads it back from
                // there.
                item->setData(r.value(members.keyField()), Qt::UserRole);
                model->appendRow(item);
            }
        });
    });
    QObject::connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), edit,
                     [edit, chosen](const QModelIndex& i) {
                         const QString id = i.data(Qt::UserRole).toString();
                         // The box shows the member's name from the lookup rather than the popup's
                         // "name  code" text.
                         edit->setText(name(id));
                         chosen(id);
                     });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, chosen] {
        // Leaving the box while the popup is open is not treated as a clearing. Text that names no
        // pick does not call chosen at all; only an empty box hands on "".
        if (edit->completer()->popup()->isVisible()) return;
        if (edit->text().trimmed().isEmpty()) chosen(QString());
    });
}

QString MemberSearch::name(const QString& clientID)
{
    if (clientID.isEmpty()) return {};
    return DM->lookup(QStringLiteral("qryClientInfo")).lookup(clientID, QStringLiteral("FClientName")).toString();
}
