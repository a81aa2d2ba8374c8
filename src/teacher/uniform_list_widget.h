#pragma once
#include <QAbstractItemView>

// A list of single-line items that are all one height, for lists of millions of lines. Where a line
// stands follows from its row alone, so filling, scrolling and painting cost the lines on screen;
// QListView instead lays out every line of its model when it is filled, even with uniform item
// sizes (a tenth of a second for two million lines, and eight bytes a line). It shows column 0 of
// the model, scrolls by whole lines and selects as an item view does (set the selection mode).
class UniformListView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit UniformListView(QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // Jumping to a line by typed text would make the text of every line; the lists shown here are
    // in record order, where a typed prefix means little.
    void keyboardSearch(const QString&) override {}
    void reset() override;

    // The height of every line, the first line in view and how many lines the view shows whole.
    int RowHeight() const;
    int FirstVisibleRow() const;
    int VisibleRows() const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    int Rows() const;
    QModelIndex IndexOfRow(int row) const;

    mutable int rowHeight_ = 0;   // 0: not measured since the last layout
};
