/*
 * Allows the front counter only when CheckEnterRight for "Sell001" returns false; otherwise it
 * shows a no-right message and refuses.
 */
#include "frontcounter/PosEntry.h"

#include "core/DataModule.h"
#include "core/Prompt.h"

bool PosEntry::mayEnter()
{
    if (!DM->CheckEnterRight(QStringLiteral("Sell001"), false)) return true;
    Prompt::current().show(QStringLiteral("系统信息"), QStringLiteral("您没有前台销售的权限！"), Prompt::NoIcon, Prompt::OkButton);
    return false;
}
