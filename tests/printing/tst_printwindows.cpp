/*
 * Exercises the print windows end to end against a fresh TestAccountSet: the per-window print menu
 * built from stored templates, the template editor's add, rename, delete, design, import and
 * export commands, the receipt settings dialog, the visual designer, dataset capture from grids
 * and SQL, and the preview window. Each slot opens its own account set so stored templates and
 * settings do not carry over. Static hooks (PrintHooks::preview, TfrmReport::askText,
 * openDesigner, chooseFile) are replaced with lambdas so the tests can observe and answer them.
 * ScriptedPrompt messages must be expected in the order the code raises them, and allAnswered
 * checks that each was consumed.
 */
#include "core/DataModule.h"
#include "printing/DefaultTemplates.h"
#include "printing/PrintMenu.h"
#include "printing/ReceiptSettings.h"
#include "printing/ReportPrinting.h"
#include "printing/ReportStore.h"
#include "printing/TfrmReport.h"
#include "printing/TfrmReportDesigner.h"
#include "printing/TfrmPreview.h"
#include "printing/TfrmReportSet.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QMenu>
#include <QHeaderView>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a minimal template: one report-title band holding a single 50 × 8 object whose text is
// the given title. Tests tell templates apart by that text, or, for "[TITLE]", by what it expands
// to.
ReportTemplate titled(const QString& title)
{
    ReportTemplate t;
    ReportBand b;
    b.type = BandType::ReportTitle;
    ReportObject o;
    o.geometry = QRectF(0, 0, 50, 8);
    o.text = title;
    b.objects << o;
    t.bands << b;
    return t;
}

// Three-row master dataset named qryMain with two captioned fields, wrapped with a report title.
// Several tests check rowCount() == 3 against it to prove the window's data reached the designer
// or preview.
ReportData units()
{
    ReportDataset ds{QStringLiteral("qryMain"), {{QStringLiteral("FUnitID"), QStringLiteral("编号")}, {QStringLiteral("FChUnitName"), QStringLiteral("名称")}},
                     {{QStringLiteral("01"), QStringLiteral("个")}, {QStringLiteral("02"), QStringLiteral("瓶")}, {QStringLiteral("03"), QStringLiteral("套")}}};
    return ReportData(ds, QStringLiteral("计量单位"));
}

// Records what would be previewed.
struct PreviewRecorder {
    // One captured preview call: the template, the data and the window title exactly as the hook
    // received them.
    struct Shown {
        ReportTemplate tpl;
        ReportData data;
        QString title;
    };
    QList<Shown> shown;
    // Replaces the global preview hook so each preview is appended to shown instead of opening a
    // window. The destructor restores the defaults, so an instance must live only as long as one
    // test or the lambda would outlive its captured this.
    PreviewRecorder()
    {
        PrintHooks::preview() = [this](const ReportTemplate& t, const ReportData& d, const QString& title, QWidget*) {
            shown.append({t, d, title});
        };
    }
    ~PreviewRecorder() { PrintHooks::restoreDefaults(); }
};

// Flattens menu entries to their captions so a whole menu's order can be compared as one list.
QStringList captions(const QList<PrintMenuEntry>& entries)
{
    QStringList out;
    for (const PrintMenuEntry& e : entries) out << e.caption;
    return out;
}

// Returns a pointer into page.items, valid only while the page lives, or nullptr when no item
// carries exactly that text.
const PreparedItem* itemWithText(const PreparedPage& page, const QString& text)
{
    for (const PreparedItem& it : page.items)
        if (it.text == text) return &it;
    return nullptr;
}

} // namespace

class PrintingWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs before each slot. It clears openDesigner because a slot assigns a lambda that captures
    // that slot's locals, and a later call through it would reach destroyed variables.
    void init() { TfrmReport::openDesigner = nullptr; }

    // The menu for a window lists only the templates stored under that window's name, in the order
    // they were added, then the design entry. Only the sale window adds a separator and the
    // receipt-settings entry.
    void menuHoldsOnlyTheWindowsTemplates()
    {
        TestAccountSet set;
        const QString sale = ReceiptSettings::kSaleWindow;
        const int first = ReportStore::add(QStringLiteral("frmBuyMain"), QStringLiteral("单据"), titled(QStringLiteral("采购")));
        ReportStore::add(QStringLiteral("frmSellMain"), QStringLiteral("单据"), titled(QStringLiteral("销售")));
        ReportStore::add(QStringLiteral("frmBuyMain"), QStringLiteral("明细"), titled(QStringLiteral("采购明细")));

        // frmBuyMain gets both of its templates, while the frmSellMain template stays off its
        // menu.
        QCOMPARE(captions(PrintMenuEntries(QStringLiteral("frmBuyMain"))), (QStringList{"单据", "明细", "打印设计"}));
        QCOMPARE(captions(PrintMenuEntries(QStringLiteral("frmSellMain"))), (QStringList{"单据", "打印设计"}));
        QCOMPARE(captions(PrintMenuEntries(QStringLiteral("frmStockMain"))), QStringList{"打印设计"});
        const auto saleEntries = PrintMenuEntries(sale);
        // No template is stored for the sale window here, so its menu is the design entry, a "-"
        // separator entry and receipt settings.
        QCOMPARE(captions(saleEntries), (QStringList{"打印设计", "-", "小票设置"}));
        QCOMPARE(saleEntries[2].kind, PrintMenuEntry::ReceiptSettings);

        // A template numbered 1 is a template, whatever its number.
        const auto buy = PrintMenuEntries(QStringLiteral("frmBuyMain"));
        // The entry carries the FID that ReportStore::add returned, so a chosen item refers to its
        // template by id rather than by caption.
        QCOMPARE(buy[0].kind, PrintMenuEntry::Template);
        QCOMPARE(buy[0].templateId, first);
        QCOMPARE(buy[2].kind, PrintMenuEntry::Design);

        // Renamed: new caption next time, same FID.
        ReportStore::rename(first, QStringLiteral("采购单"));
        // Entries are read from the store on every call, so a rename shows up on the next build
        // while the id stays the same.
        const auto renamed = PrintMenuEntries(QStringLiteral("frmBuyMain"));
        QCOMPARE(renamed[0].caption, QStringLiteral("采购单"));
        QCOMPARE(renamed[0].templateId, first);
    }

    void choosingATemplatePreviewsTheWindowsData()
    {
        TestAccountSet set;
        PreviewRecorder previews;
        const QString sale = ReceiptSettings::kSaleWindow;
        // The stored title "[TITLE]" is an expression, so the preview expands it from the data
        // rather than printing the brackets.
        ReportStore::add(QStringLiteral("frmUnitInfo"), QStringLiteral("单位"), titled(QStringLiteral("[TITLE]")));
        ReportTemplate receipt = titled(QStringLiteral("小票"));
        // Paper sizes are in tenths of a millimetre (the layout tests treat 1000 as 100 mm), so
        // this receipt is 80 mm wide. That width must survive the height recalculation below.
        receipt.page.paperWidth = 800;
        ReportStore::add(sale, QStringLiteral("销售小票"), receipt);
        ReceiptSettings::save(sale, {20, 30, 10});

        QMenu menu;
        int calls = 0;
        // The data callback counts its calls to show that data is fetched lazily, once per chosen
        // item, not when the menu is built.
        BuildPrintMenu(QStringLiteral("frmUnitInfo"), &menu, [&] {
            ++calls;
            return units();
        });
        // frmUnitInfo is not the sale window, so its menu has just the stored template and the
        // design entry, with no separator.
        QCOMPARE(menu.actions().size(), 2);
        QCOMPARE(menu.actions()[0]->text(), QStringLiteral("单位"));
        QCOMPARE(calls, 0); // data is taken when an item is chosen
        // Triggering a template item calls the data callback once and hands the template, that
        // data and the item's caption (used as the title) to the preview hook.
        menu.actions()[0]->trigger();
        QCOMPARE(calls, 1);
        QCOMPARE(previews.shown.size(), 1);
        QCOMPARE(previews.shown[0].title, QStringLiteral("单位"));
        QCOMPARE(previews.shown[0].data.master.rowCount(), 3);

        // Rebuilding replaces the items; the receipt is sized to the sale's lines.
        BuildPrintMenu(sale, &menu, [] { return units(); });
        QStringList texts;
        for (QAction* a : menu.actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"销售小票", "打印设计", "-", "小票设置"}));
        menu.actions()[0]->trigger();
        QCOMPARE(previews.shown.size(), 2);
        // The stored height is replaced using the receipt settings and the three data rows: 20 +
        // 30 + 10 × 3 = 80, and 80 × 3.4 = 272. The width of 800 is left as stored.
        QCOMPARE(previews.shown[1].tpl.page.paperHeight, 272); // (20 + 30 + 10 × 3) × 3.4
        QCOMPARE(previews.shown[1].tpl.page.paperWidth, 800);
    }

    void editorAddsRenamesAndDeletes()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        QStringList answers;
        // Stands in for the name dialog. It returns nullopt (as if cancelled) once the queued
        // answers run out, and the marker "<default>" returns the value the editor proposed.
        TfrmReport::askText = [&answers](QWidget*, const QString&, const QString&, const QString& value) -> std::optional<QString> {
            if (answers.isEmpty()) return std::nullopt;
            const QString a = answers.takeFirst();
            return a == QLatin1String("<default>") ? value : a;
        };
        TfrmReport editor;
        editor.setWindow(QStringLiteral("frmUnitInfo"), [] { return units(); });

        // An answer of only spaces is refused like an empty one: a message appears under the 提示
        // caption and no row is added.
        answers << QStringLiteral("  ");
        prompt.expect(QStringLiteral("报表名称不能为空!"));
        editor.addReport();
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("提示"));
        QCOMPARE(editor.rowCount(), 0);

        // Accepting the proposed default for the first report yields 报表一. The added row is stored,
        // and the editor holds the same template that the store returns.
        answers << QStringLiteral("<default>");
        editor.addReport();
        QCOMPARE(editor.rowCount(), 1);
        QCOMPARE(editor.nameAt(0), QStringLiteral("报表一"));
        QVERIFY(*ReportStore::load(QStringLiteral("frmUnitInfo"), QStringLiteral("报表一")) == editor.heldTemplate());

        // A name that already exists for this window is refused, and the row count stays at one.
        answers << QStringLiteral("报表一");
        prompt.expect(QStringLiteral("报表名称已经存在!"));
        editor.addReport();
        QCOMPARE(editor.rowCount(), 1);

        // Renaming acts on the selected row. An empty answer is refused with its own message, and
        // the second call with a real name succeeds.
        editor.selectRow(0);
        answers << QString();
        prompt.expect(QStringLiteral("名称不能为空!"));
        editor.renameReport();
        answers << QStringLiteral("单位清单");
        editor.renameReport();
        QCOMPARE(editor.nameAt(0), QStringLiteral("单位清单"));

        // Deletion asks for confirmation under the 系统提示 caption. No keeps the row and Yes removes
        // it, so both answers are exercised on the same row.
        prompt.expect(QStringLiteral("是否删除当前报表?"), Prompt::No);
        editor.deleteReport();
        QCOMPARE(editor.rowCount(), 1);
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("系统提示"));
        prompt.expect(QStringLiteral("是否删除当前报表?"), Prompt::Yes);
        editor.deleteReport();
        QCOMPARE(editor.rowCount(), 0);
        QVERIFY(prompt.allAnswered());
    }

    void editorDesignsImportsAndExports()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        QTemporaryDir dir;
        TfrmReport editor;
        editor.setWindow(QStringLiteral("frmUnitInfo"), [] { return units(); });
        // The template is added straight to the store after setWindow, so reload() is needed
        // before the editor lists it and row 0 can be selected.
        ReportStore::add(QStringLiteral("frmUnitInfo"), QStringLiteral("单位"), titled(QStringLiteral("旧标题")));
        editor.reload();
        editor.selectRow(0);

        // Designing hands the stored template and the window's data to the designer; its save is stored.
        int designed = 0;
        // Fake designer: it receives the stored template, the row's caption as title, the window's
        // data and a save callback. Calling save with a changed title must write that change back
        // to the store under the same window and name.
        TfrmReport::openDesigner = [&](QWidget*, const ReportTemplate& t, const QString& title, const ReportData& data,
                                       std::function<void(const ReportTemplate&)> save) {
            ++designed;
            QCOMPARE(title, QStringLiteral("单位"));
            QCOMPARE(data.master.rowCount(), 3);
            ReportTemplate changed = t;
            changed.bands[0].objects[0].text = QStringLiteral("新标题");
            save(changed);
        };
        editor.designReport();
        QCOMPARE(designed, 1);
        QCOMPARE(ReportStore::load(QStringLiteral("frmUnitInfo"), QStringLiteral("单位"))->bands[0].objects[0].text, QStringLiteral("新标题"));

        // A new template starts as a copy of the one designed.
        TfrmReport::askText = [](QWidget*, const QString&, const QString&, const QString&) -> std::optional<QString> {
            return QStringLiteral("副本");
        };
        editor.addReport();
        QCOMPARE(ReportStore::load(QStringLiteral("frmUnitInfo"), QStringLiteral("副本"))->bands[0].objects[0].text, QStringLiteral("新标题"));

        // Export the selected row, import it back under the file's name.
        editor.selectRow(0);
        const QString file = dir.filePath(QStringLiteral("单位报表.frf"));
        QString suggestedName;
        // One path serves both directions. The save flag marks an export, whose suggested file
        // name is recorded for the check below.
        TfrmReport::chooseFile = [&](QWidget*, bool save, const QString& suggested) -> QString {
            if (save) suggestedName = suggested;
            return file;
        };
        editor.exportReport();
        // The suggested export name is the template's caption plus the .frf extension.
        QCOMPARE(suggestedName, QStringLiteral("单位.frf"));
        QFile exported(file);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        // The exported file holds exactly the bytes ReportStore::document returns for the first
        // listed template.
        QCOMPARE(exported.readAll(), ReportStore::document(ReportStore::list(QStringLiteral("frmUnitInfo"))[0].id));
        // Importing the same file adds a third row named after the file's base name, not after the
        // caption stored inside it.
        editor.importReport();
        QCOMPARE(editor.rowCount(), 3);
        QCOMPARE(editor.nameAt(2), QStringLiteral("单位报表"));

        // A foreign file: refused, nothing stored.
        const QString foreign = dir.filePath(QStringLiteral("别家.frf"));
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length 12 must be passed explicitly because the literal contains a NUL byte, and the
        // const char* constructor would stop there. The bytes are not in this system's report
        // format.
        f.write(QByteArray("FRF2\x00\x01binary", 12));
        f.close();
        TfrmReport::chooseFile = [&](QWidget*, bool, const QString&) { return foreign; };
        prompt.expect(QStringLiteral("该文件不是本系统的报表文件，不能引入!"));
        editor.importReport();
        // A refused import changes neither the editor's rows nor the stored list.
        QCOMPARE(editor.rowCount(), 3);
        QCOMPARE(ReportStore::list(QStringLiteral("frmUnitInfo")).size(), 3);
        QVERIFY(prompt.allAnswered());
    }

    void receiptSettingsDialogChecksInOrder()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        const QString sale = ReceiptSettings::kSaleWindow;
        TfrmReportSet dialog(sale);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("小票设置"));
        dialog.show();
        // Each case gives header, footer and line values, the expected message, and the spin box
        // that should end up with focus.
        struct Case { int h, f, l; QString message; QSpinBox* box; };
        const QList<Case> cases = {{0, 0, 0, QStringLiteral("页头，不能小于零！"), dialog.headerBox()},
                                   {5, -2, 0, QStringLiteral("页脚，不能小于零！"), dialog.footerBox()},
                                   {5, 5, 0, QStringLiteral("行高，不能小于零！"), dialog.lineBox()}};
        for (const Case& c : cases) {
            dialog.headerBox()->setValue(c.h);
            dialog.footerBox()->setValue(c.f);
            dialog.lineBox()->setValue(c.l);
            prompt.expect(c.message);
            // A failing accept shows the message, keeps the dialog open, moves focus to the
            // offending box and stores nothing.
            dialog.accept();
            QCOMPARE(prompt.shown.last().caption, QStringLiteral("系统提示"));
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.focusWidget(), c.box);
            QVERIFY(!ReceiptSettings::load(sale));
        }
        dialog.lineBox()->setValue(12);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const auto stored = ReceiptSettings::load(sale);
        QVERIFY(stored);
        QCOMPARE(stored->footer, 5);
        QCOMPARE(stored->line, 12);

        TfrmReportSet again(sale); // shows the stored row
        QCOMPARE(again.lineBox()->value(), 12);
    }

    void designerChangesTitleAndMovesAColumn()
    {
        TestAccountSet set;
        PreviewRecorder previews;
        // Installs the default templates for frmUnitInfo, and the test takes the first listed one
        // by its FID.
        DefaultTemplates::installAll(set.db(), {QStringLiteral("frmUnitInfo")});
        const int id = ReportStore::list(QStringLiteral("frmUnitInfo"))[0].id;

        // reportTemplate() is read through a reference, so t follows the designer's edits live.
        // onSave writes the designer's template back to the store under the same id.
        TfrmReportDesigner designer(*ReportStore::load(id), units(), QStringLiteral("标准列表"));
        designer.onSave = [id](const ReportTemplate& t) { ReportStore::save(id, t); };
        // The grid's columns are real objects now: header, data and total band each hold two.
        const ReportTemplate& t = designer.reportTemplate();
        QCOMPARE(t.bands[2].type, BandType::MasterData);
        QCOMPARE(t.bands[2].objects.size(), 2);
        QVERIFY(!t.bands[2].autoColumns);

        // select(band, object) picks an object. Properties are addressed by their captions,
        // setProperty reports success, and the font size can be read back from the held template.
        designer.select(0, 0);
        QVERIFY(designer.propertyCaptions().contains(QStringLiteral("显示格式")));
        QVERIFY(designer.setProperty(QStringLiteral("文本"), QStringLiteral("单位清单")));
        QVERIFY(designer.setProperty(QStringLiteral("字号"), 20));
        QCOMPARE(t.bands[0].objects[0].font.size, 20.0);

        // Drag the code column 80 mm to the right on the canvas.
        designer.show();
        // The canvas is the designer's QGraphicsView. The selected scene item that has a parent
        // item is taken as the graphic of the object chosen by select(2, 0).
        auto* view = designer.findChild<QGraphicsView*>();
        QVERIFY(view);
        QGraphicsItem* code = nullptr;
        designer.select(2, 0);
        for (QGraphicsItem* item : view->scene()->items())
            if (item->isSelected() && item->parentItem()) code = item;
        QVERIFY(code);
        // Points 8 units inside the item, before and after a 320-unit shift in scene units. The
        // test expects that shift to become 80 mm, so this canvas draws 4 scene units per
        // millimetre.
        const QPoint from = view->mapFromScene(code->mapToScene(QPointF(8, 8)));
        const QPoint to = view->mapFromScene(code->mapToScene(QPointF(8 + 320, 8)));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        // The move event is built by hand because QTest::mouseMove does not carry a held button.
        // LeftButton in the buttons argument makes the scene treat the move as a drag.
        QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        // QTRY_COMPARE polls the event loop, because the object's geometry may only be written
        // back after the release has been handled.
        QTRY_COMPARE(t.bands[2].objects[0].geometry.left(), 80.0);
        QVERIFY(designer.isModified());
        QVERIFY(designer.refreshPreview());
        QVERIFY(!designer.previewImage().isNull());
        // save() calls onSave, which stores the edited template. The print menu below reads it
        // back from the store.
        designer.save();

        // The next preview from the print menu shows both changes.
        QMenu menu;
        BuildPrintMenu(QStringLiteral("frmUnitInfo"), &menu, [] { return units(); });
        menu.actions()[0]->trigger();
        QCOMPARE(previews.shown.size(), 1);
        // The previewed template is prepared again to inspect positions. The second row's code
        // "02" starts at 10 + 80 mm, the left margin plus the dragged offset.
        const auto prepared = ReportEngine::prepare(previews.shown[0].tpl, previews.shown[0].data);
        QVERIFY(prepared);
        QVERIFY(itemWithText(prepared->pages[0], QStringLiteral("单位清单")));
        QCOMPARE(itemWithText(prepared->pages[0], QStringLiteral("02"))->rect.left(), 10.0 + 80.0);
    }

    void designerEditsBandsAndObjects()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        TfrmReportDesigner designer(titled(QStringLiteral("标题")), units(), QStringLiteral("x"));
        // select(band) chooses a band. insertBand adds the new band after it and selects it, so
        // later inserts land in band 1.
        designer.select(0);
        designer.insertBand(BandType::MasterData);
        QCOMPARE(designer.reportTemplate().bands.size(), 2);
        QCOMPARE(designer.selectedBand(), 1);
        // Adds a field object, then a barcode whose type is set through its property index. The
        // prepared page below shows that barcode as an image item.
        designer.insertField(QStringLiteral("FChUnitName"));
        designer.insertObject(ObjectType::Barcode);
        QVERIFY(designer.propertyCaptions().contains(QStringLiteral("条码类型")));
        QVERIFY(designer.setProperty(QStringLiteral("条码类型"), 2));
        QVERIFY(designer.setProperty(QStringLiteral("条码内容"), QStringLiteral("[FUnitID]")));
        designer.insertObject(ObjectType::Chart);
        QVERIFY(designer.propertyCaptions().contains(QStringLiteral("图表类型")));
        // Only the chart is selected, so deleting removes it and leaves the field and the barcode
        // in band 1.
        designer.deleteSelection(); // the chart
        QCOMPARE(designer.reportTemplate().bands[1].objects.size(), 2);

        const auto r = ReportEngine::prepare(designer.reportTemplate(), units());
        QVERIFY(r);
        // texts() lists only text items: the title, then one name per row. items[2] is the barcode
        // drawn for the first row, right after that row's name.
        QCOMPARE(r->pages[0].texts(), (QStringList{"标题", "个", "瓶", "套"}));
        QCOMPARE(r->pages[0].items[2].kind, PreparedItem::Image); // the QR code of the first row

        designer.select(1);
        // Deleting a band asks for confirmation naming the band. Yes removes it and leaves only
        // the title band.
        prompt.expect(QStringLiteral("是否删除带区“主数据”?"), Prompt::Yes);
        designer.deleteSelection();
        QCOMPARE(designer.reportTemplate().bands.size(), 1);
        // Closing with changes asks to save.
        bool saved = false;
        // Closing with unsaved changes asks to save, and answering Yes calls onSave.
        designer.onSave = [&](const ReportTemplate&) { saved = true; };
        prompt.expect(QStringLiteral("报表已修改，是否保存?"), Prompt::Yes);
        designer.reject();
        QVERIFY(saved);
    }
    void datasetsFromGridsAndStatements()
    {
        TestAccountSet set;
        // A grid: visible columns in their shown order, with their widths.
        QStandardItemModel model(2, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("金额")});
        for (int c = 0; c < 3; ++c) model.setHeaderData(c, Qt::Horizontal, QStringList{"FID", "FName", "FMoney"}[c], Qt::UserRole);
        model.setData(model.index(0, 0), QStringLiteral("01"));
        model.setData(model.index(0, 1), QStringLiteral("机油"));
        model.setData(model.index(0, 2), 12.5);
        QTableView view;
        view.setModel(&model);
        // Hiding column 0 and moving section 2 to visual position 1 makes the dataset keep only
        // visible columns in shown order: FMoney, then FName.
        view.setColumnHidden(0, true);
        view.horizontalHeader()->moveSection(2, 1);
        // The test expects a width of 96 pixels to become 25.4 mm, one inch at 96 pixels per inch.
        view.setColumnWidth(2, 96);
        const ReportDataset grid = ReportDataset::fromView(QStringLiteral("qryMain"), view);
        QCOMPARE(grid.fields.size(), 2);
        QCOMPARE(grid.fields[0].name, QStringLiteral("FMoney"));
        QCOMPARE(grid.fields[0].caption, QStringLiteral("金额"));
        QCOMPARE(grid.fields[0].width, 25.4);
        QVERIFY(grid.fields[0].isNumeric());
        // Row values follow the same visual order as the fields, so the amount comes before the
        // name.
        QCOMPARE(grid.rows[0], (QVariantList{12.5, QStringLiteral("机油")}));

        // A query model and a statement: field names from the record, found whatever their case.
        QSqlQueryModel sqlModel;
        // The query runs on the account set's connection. The role table already holds the row
        // looked up below.
        sqlModel.setQuery(QStringLiteral("Select FRoleID,FRoleName From Sys_RoleInfo"), DM->AdoConn().handle());
        const ReportDataset roles = ReportDataset::fromModel(QStringLiteral("qryRole"), sqlModel);
        QCOMPARE(roles.value(0, roles.fieldIndex(QStringLiteral("FRoleName"))).toString(), QStringLiteral("管理员角色"));
        // The ? placeholder is bound from the list in order. The case-insensitive fieldIndex
        // lookup still finds FRoleName.
        const ReportDataset viaSql = ReportDataset::fromSql(QStringLiteral("qryRole"), QStringLiteral("Select FRoleName From Sys_RoleInfo Where FRoleID=?"),
                                                            {QStringLiteral("1")});
        QCOMPARE(viaSql.rowCount(), 1);
        QCOMPARE(viaSql.value(0, viaSql.fieldIndex(QStringLiteral("FRoleName"))).toString(), QStringLiteral("管理员角色"));

        // The header row of a bill window: one row of values under Chinese column names.
        ReportData data(roles);
        // Runs a one-row query whose column aliases become title names. The row is kept as dataset
        // qryPrintTitel with the first alias at index 0.
        data.setTitleFromSql(QStringLiteral("Select ? 供应商, ? 开始日期"), {QStringLiteral("宏达汽配"), QStringLiteral("2024-03-01")});
        QCOMPARE(data.titleValue(QStringLiteral("供应商")).toString(), QStringLiteral("宏达汽配"));
        QCOMPARE(data.titleValue(QStringLiteral("开始日期")).toString(), QStringLiteral("2024-03-01"));
        QCOMPARE(data.dataset(QStringLiteral("qryPrintTitel"))->fieldIndex(QStringLiteral("供应商")), 0);
    }

    void previewWindowWorks()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        QTemporaryDir dir;
        ReportDataset ds{QStringLiteral("qryMain"), {{QStringLiteral("FName")}}, {}};
        // Eighty rows are more than one page of the list template holds, so the report prepares to
        // at least two pages.
        for (int i = 0; i < 80; ++i) ds.rows << QVariantList{QStringLiteral("行%1").arg(i)};
        TfrmPreview preview(DefaultTemplates::listTemplate(), ReportData(ds, QStringLiteral("长列表")), QStringLiteral("标准列表"));
        QVERIFY(preview.isPrepared());
        const int pages = int(preview.report().pages.size());
        QVERIFY(pages >= 2);
        // Out-of-range page numbers are clamped to the last page.
        preview.setPage(99);
        QCOMPARE(preview.currentPage(), pages - 1);
        preview.setPage(0);
        // find() searches from the current page and jumps to the page holding the match. The last
        // row sits on the last page, and text that is not found returns false.
        QVERIFY(preview.find(QStringLiteral("行79")));
        QCOMPARE(preview.currentPage(), pages - 1);
        QVERIFY(!preview.find(QStringLiteral("没有的")));
        preview.setZoom(1.5);
        QCOMPARE(preview.zoom(), 1.5);

        // Page setup lays the report out again: landscape A4 holds fewer rows a page.
        ReportPage landscape = preview.reportTemplate().page;
        landscape.landscape = true;
        QVERIFY(preview.applyPage(landscape));
        QVERIFY(preview.report().pages.size() > pages);
        QCOMPARE(preview.report().pageSizeMM(), QSizeF(297, 210));
        // Margins that leave no room are refused and the old page kept.
        ReportPage broken = landscape;
        // Top and bottom margins of 150 mm leave no room on a page 210 mm high, so the page is
        // refused with a message and the previous page settings are kept.
        broken.marginTop = broken.marginBottom = 150;
        prompt.expect(QStringLiteral("纸张边距设置不正确，报表无法生成!"));
        QVERIFY(!preview.applyPage(broken));
        QVERIFY(preview.reportTemplate().page == landscape);

        QVERIFY(preview.savePdf(dir.filePath(QStringLiteral("a.pdf"))));
        // A size above 1000 bytes is the only content check made on the written PDF and
        // spreadsheet.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("a.pdf"))).size() > 1000);
        QVERIFY(preview.exportExcel(dir.filePath(QStringLiteral("a.xlsx"))));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("a.xlsx"))).size() > 1000);
        // A path in a directory that does not exist cannot be written. savePdf shows the message
        // naming the path and returns false.
        prompt.expect(QStringLiteral("无法写入文件“%1”!").arg(dir.filePath(QStringLiteral("no/such/a.pdf"))));
        QVERIFY(!preview.savePdf(dir.filePath(QStringLiteral("no/such/a.pdf"))));
        QVERIFY(prompt.allAnswered());
    }
};

QTEST_MAIN(PrintingWindows)
#include "tst_printwindows.moc"
