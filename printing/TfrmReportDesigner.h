#pragma once
#include "printing/ReportData.h"
#include "printing/ReportTemplate.h"

#include <QDialog>
#include <functional>

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QTableWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The template designer: band and object tree, a scaled page to drag and resize objects on,
// a property table, the fields and header values to insert, and a live preview over the
// window's current data. "保存" hands the template to onSave.
class TfrmReportDesigner : public QDialog {
    Q_OBJECT
public:
    TfrmReportDesigner(const ReportTemplate& tpl, const ReportData& data, const QString& title, QWidget* parent = nullptr);

    std::function<void(const ReportTemplate&)> onSave;

    const ReportTemplate& reportTemplate() const { return m_tpl; }
    bool isModified() const { return m_modified; }
    int selectedBand() const { return m_band; }
    int selectedObject() const { return m_object; }

    // What the mouse and the tables do, callable directly.
    void select(int band, int object = -1);
    void setObjectGeometry(int band, int object, const QRectF& mm);
    // A property of the selection by its caption in the property table ("文本", "左", "高度", ...).
    bool setProperty(const QString& caption, const QVariant& value);
    QVariant property(const QString& caption) const;
    QStringList propertyCaptions() const;
    void insertBand(BandType type);
    void insertObject(ObjectType type);
    // Inserts "[name]" into the selected text, or as a new text on the selected band.
    void insertField(const QString& name);
    void deleteSelection();
    void moveBand(int delta);
    void save();
    // Lays out the current template over the data for the preview tab; false with the reason shown there.
    bool refreshPreview();
    QImage previewImage() const;

    // Called by the canvas items.
    void canvasMoved(int band, int object, const QRectF& mm);
    void canvasSelected(int band, int object);

public slots:
    // Asks to save unsaved changes, then closes.
    void reject() override;

private:
    struct Property;
    QList<Property> properties() const;
    void rebuildScene();
    void rebuildTree();
    void rebuildProperties();
    void rebuildFields();
    void changed(bool structure);
    ReportBand* band();
    ReportObject* object();
    void editPage();
    void loadPicture();

    ReportTemplate m_tpl;
    ReportData m_data;
    int m_band = -1;
    int m_object = -1;
    bool m_modified = false;
    bool m_syncing = false;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTreeWidget* m_fields = nullptr;
    QTableWidget* m_props = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_preview = nullptr;
    QImage m_previewImage;
};
