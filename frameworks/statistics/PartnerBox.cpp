/*
 * A line edit that holds one partner's ID. def() maps the kind to its selector class, table, key
 * column, shown column and exact-match columns. setPartner stores the ID and looks up the text to
 * show. resolve() takes a single exact match of the typed text and otherwise opens the selector
 * through choose(). m_shown keeps the text last set, so resolve can tell whether the user changed
 * it.
 */
#include "frameworks/statistics/PartnerBox.h"

#include "core/DataModule.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/SelectHelpers.h"

#include <QAction>
#include <QSqlRecord>

namespace {
struct KindDef {
    const char* selector;
    const char* table;
    const char* key;
    const char* shown;
    QStringList exact; // columns a typed text is matched against exactly
};

const KindDef& def(PartnerBox::Kind k)
{
    // A provider shows its name, a member its code.
    static const KindDef provider{"TfrmSelProvider", "Bs_ProviderInfo", "FProviderID", "FProviderName",
                                  {"FProviderCode", "FProviderName"}};
    static const KindDef member{"TfrmSelClient", "Bs_ClientInfo", "FClientID", "FClientCode",
                                {"FClientCode", "FCardID", "FCarNum", "FClientName"}};
    // Every kind other than Provider uses the member definition.
    return k == PartnerBox::Kind::Provider ? provider : member;
}
} // namespace

PartnerBox::PartnerBox(Kind kind, QWidget* parent) : QLineEdit(parent), m_kind(kind)
{
    QAction* pick = addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("actPick"));
    pick->setToolTip(QStringLiteral("选择"));
    connect(pick, &QAction::triggered, this, ActionGuard::slot([this] { choose(); }));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only emptying the text clears the value; other edits leave it until resolve.
        if (text.trimmed().isEmpty()) m_value.clear();
    });
}

QString PartnerBox::shownFor(const QString& id) const
{
    const KindDef& d = def(m_kind);
    // Column and table names come from the fixed definitions; the ID is bound as a parameter.
    return DM->QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(QLatin1String(d.shown), QLatin1String(d.table),
                                                                           QLatin1String(d.key)),
                          {id});
}

void PartnerBox::setPartner(const QString& id)
{
    m_value = id;
    // An empty ID shows empty text without a query.
    m_shown = id.isEmpty() ? QString() : shownFor(id);
    setText(m_shown);
}

void PartnerBox::choose()
{
    const QString typed = text().trimmed();
    const QString id = RunSelector(QString::fromLatin1(def(m_kind).selector), this, [typed](QWidget* w) {
        // Typed text is put into the selector's cxQuery box and Enter is signalled, so the
        // selector opens already searched.
        if (typed.isEmpty()) return;
        if (auto* q = w->findChild<QLineEdit*>(QStringLiteral("cxQuery"))) {
            q->setText(typed);
            emit q->returnPressed();
        }
    });
    // When the selector gives no ID, the previous partner stays.
    if (!id.isEmpty()) setPartner(id);
}

bool PartnerBox::resolve()
{
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        m_value.clear();
        return true;
    }
    // The text is still what setPartner showed, so no query is needed.
    if (!m_value.isEmpty() && text() == m_shown) return true;
    const KindDef& d = def(m_kind);
    QStringList match;
    Params params;
    // Each exact column gets a condition bound to the same text. For a member, "A12" gives four
    // "=?" conditions joined by OR, with four parameters.
    for (const QString& c : d.exact) {
        match << c + QStringLiteral("=?");
        params << typed;
    }
    const QList<QSqlRecord> rows = DM->OpenSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                   .arg(QLatin1String(d.key), QLatin1String(d.table), match.join(QStringLiteral(" OR "))),
                                               params);
    // Only a single match is taken; zero or several open the selector.
    if (rows.size() == 1) {
        setPartner(rows.first().value(0).toString());
        return true;
    }
    // The value is cleared first, so an empty value after choose() means nothing was picked.
    m_value.clear();
    choose();
    if (m_value.isEmpty()) {
        // Nothing picked: the text is cleared and false returned.
        clear();
        return false;
    }
    return true;
}
