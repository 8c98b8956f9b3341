#pragma once
#include <QPointer>
#include <QStyledItemDelegate>

class LineGrid;

// Cells of a line grid: text editors that write typed values into the lines (numbers as
// numbers, empty as null), drop-downs for display fields edited through their key (the
// warehouse), Enter handed to the grid, and the button of the picker column.
// Painting stays with the grid's own delegate.
class BillCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    BillCellDelegate(LineGrid* grid, QAbstractItemDelegate* painter);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Ends an open cell edit, keeping what was typed.
    void commitOpenEditor();
    // The button at the right of a cell of the goods column.
    static QRect buttonRect(const QRect& cell);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool isGoodsButtonCell(const QModelIndex& index) const;

    LineGrid* m_grid;
    QAbstractItemDelegate* m_painter;
    mutable QPointer<QWidget> m_editor;
};
