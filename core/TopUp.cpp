/*
 * Handles a member top-up. refusal() and amountCheck() validate the input, run() collects the
 * payment through ChargeService, and write() stores one S_ClientMoney row inside a transaction.
 * write() checks the member again inside that transaction.
 */
#include "core/TopUp.h"

#include "core/DataModule.h"
#include "core/Prompt.h"

QString TopUp::refusal(const QString& clientID)
{
    // Client id "0" is refused before any query is made.
    if (clientID == QLatin1String("0")) return QStringLiteral("零售会员不允许续费！");
    const QList<QSqlRecord> rows =
        DM->OpenSQL(QStringLiteral("select coalesce(FEnable,0) from Bs_ClientInfo where FClientID=?"), {clientID});
    if (rows.isEmpty()) return QStringLiteral("会员不存在，请重新查询！");
    // A nonzero FEnable refuses the top-up. A null FEnable counts as 0 and lets it go on.
    if (rows.first().value(0).toInt() != 0) return QStringLiteral("该会员卡已禁用，不允许继费！");
    return {};
}

QString TopUp::amountCheck(const QString& amountText)
{
    // The amount is checked in order: empty, then not a number, then not above zero. For example,
    // " 12.5 " passes, "abc" fails the second check and "0" fails the third.
    const QString t = amountText.trimmed();
    if (t.isEmpty()) return QStringLiteral("充值金额不能为空！");
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return QStringLiteral("充值金额应为数值！");
    if (v <= 0) return QStringLiteral("充值金额不能小于等于零！");
    return {};
}

bool TopUp::write(const QString& clientID, double amount, const QString& remark, const Charge::Result& paid, QString* error,
                  QString* billID)
{
    Database& db = DM->AdoConn();
    try {
        Database::Transaction tx(db);
        // The member's state can change between the dialog's check and this point, so it is
        // checked again under the transaction.
        const QString why = refusal(clientID);
        if (!why.isEmpty()) {
            if (error) *error = why;
            return false;
        }
        const QString id = DM->GetBillCode(QStringLiteral("S_ClientMoney"), QStringLiteral("FBillID"), 1);
        db.exec(QStringLiteral("insert into S_ClientMoney(FBillID,FBillDate,FMakeTime,FUserName,FClientID,FBankID,"
                               "FAllMoney,FCashMoney,FZeroMoney,FRemark) values(?,?,?,?,?,?,?,?,?,?)"),
                {id, DM->GetServerDate(), DM->GetServerDateTime(), DM->CurUserName, clientID,
                 paid.bankID.isEmpty() ? QVariant() : QVariant(paid.bankID), amount, paid.cash(), paid.zero(), remark});
        tx.commit();
        // billID is set only after the commit, so on any failure it is left untouched.
        if (billID) *billID = id;
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.message();
        return false;
    }
}

bool TopUp::run(const QString& clientID, const QString& amountText, const QString& remark, QString* billID)
{
    QString message = refusal(clientID);
    if (message.isEmpty()) message = amountCheck(amountText);
    if (!message.isEmpty()) {
        Prompt::hint(message);
        return false;
    }
    // amountCheck() has already accepted this text, so the conversion succeeds.
    const double amount = amountText.trimmed().toDouble();
    const auto paid = ChargeService::current().collect(amount, 0);
    // No result from collect means nothing was collected. This returns with no message of its own.
    if (!paid) return false;
    QString error;
    if (!write(clientID, amount, remark, *paid, &error, billID)) {
        Prompt::info(QStringLiteral("充值失败！") + error, Prompt::Warning);
        return false;
    }
    Prompt::hint(QStringLiteral("充值成功！"));
    return true;
}
