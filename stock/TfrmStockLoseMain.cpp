/*
 * Registers the loss-and-surplus bill window and, during static initialisation, its default print
 * template, the stock bill template headed by the bill's FType; the window is the generic bill
 * window built from StockLayout::lose().
 */
#include "stock/TfrmStockLoseMain.h"

#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "stock/StockLayout.h"
#include "stock/StockTemplates.h"

QARVO_REGISTER_WINDOW(TfrmStockLoseMain, "frmStockLoseMain")

namespace {
const bool templateAdded = (DefaultTemplates::add(QStringLiteral("frmStockLoseMain"), QStringLiteral("报损报溢"),
                                                  [] { return StockTemplates::bill(QStringLiteral("损溢类型：[qryMain.FType]")); }),
                            true);
}

TfrmStockLoseMain::TfrmStockLoseMain(QWidget* owner) : TfrmAllBillParent(StockLayout::lose(), owner){}
