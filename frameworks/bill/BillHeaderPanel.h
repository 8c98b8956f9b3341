#pragma once
#include "frameworks/bill/BillWindowDef.h"

#include <QFrame>
#include <QHash>

class BillSession;
class QGridLayout;
class QLineEdit;

// Panel2 of a bill window: the header fields of its declaration, three to a row, bound to
// the session's header. Values go into the header as they are typed or picked; showValues()
// puts the header's values back into the controls.
class BillHeaderPanel : public QFrame {
    Q_OBJECT
public:
    BillHeaderPanel(BillSession& session, TfrmAllBillParent& window, const QList<BillHeaderField>& fields,
                    bool defaultDiscount, QWidget* parent);

    // The control of a header field; null when none.
    QWidget* control(const QString& field) const;
    QWidget* firstControl() const;
    QLineEdit* discountBox() const { return m_discount; }
    void showValues();
    // Writes what the lookup boxes show but have not written yet (text typed or completed
    // without leaving the box), so the header holds what the user sees.
    void commitTyped();
    void setEditing(bool editing);

signals:
    // A double click on a field with a picker, in edit state.
    void pickRequested(const QString& field);

private:
    QWidget* build(const BillHeaderField& f);
    QWidget* buildLookup(const BillHeaderField& f);
    QWidget* buildSearch(const BillHeaderField& f);
    void write(const BillHeaderField& f, const QVariant& value);
    void left(const BillHeaderField& f);
    void commitLookup(const BillHeaderField& f);

    BillSession& m_session;
    TfrmAllBillParent& m_window;
    QList<BillHeaderField> m_fields;
    QHash<QString, QWidget*> m_controls; // by field (Entry: by name)
    QLineEdit* m_discount = nullptr;
    QGridLayout* m_grid;
    bool m_syncing = false;
    bool m_editing = false;
};
