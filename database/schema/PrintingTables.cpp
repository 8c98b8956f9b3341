#include "database/Schema.h"

using namespace col;

void declarePrintingTables(Schema& s)
{
    // Report templates, any number per window; FReport holds the template document as UTF-8.
    s.add({"Sys_ReportInfo",
           {identity("FID"), text("FFormName", 50), text("FDisplayName", 50), blob("FReport"), text("FRemark", 200)},
           {}, {{{"FFormName"}, false}}});

    // Receipt layout per window: header, footer and line heights in report pixels.
    s.add({"Sys_ReportSet", {text("FFormName", 200), integer("FYT"), integer("FYJ"), integer("FHG")}, {"FFormName"}, {}});
}
