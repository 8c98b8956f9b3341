#include "database/Effects.h"

// Bill kinds add their effects here.
const QList<Effect>& Effects::all()
{
    static const QList<Effect> list = {};
    return list;
}

void Effects::installTriggers(Database&, const QList<Effect>&) {}
void Effects::rebuild(Database&, const QList<Effect>&) {}
QStringList Effects::differences(Database&, const QList<Effect>&) { return {}; }
