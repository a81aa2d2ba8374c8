/*
 * An item view that places row r at (r − first visible row) × one row height, so hit testing,
 * selection, scrolling and painting are computed from row numbers alone. The vertical scroll bar's
 * value is the first visible row. updateGeometries sets the scroll range in rows and clears the
 * cached height, which RowHeight later measures from the first row's delegate. Row insertions and
 * removals schedule a delayed layout, and scrollTo and moveCursor run any pending one first so the
 * range matches the model. Only column 0 under the root index is shown or selected.
 */
#include "teacher/uniform_list_widget.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

UniformListView::UniformListView(QWidget* parent) : QAbstractItemView(parent)
{
    setVerticalScrollMode(ScrollPerItem);
    // Every line spans the viewport's width, so nothing scrolls sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int UniformListView::Rows() const
{
    // With no model there are no rows; every other method goes through this count.
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QModelIndex UniformListView::IndexOfRow(int row) const
{
    return model() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

int UniformListView::RowHeight() const
{
    // Without rows, a height from the font still gives the divisions in VisibleRows and indexAt a
    // positive divisor.
    if (Rows() == 0)
        return std::max(1, fontMetrics().height() + 2);
    if (rowHeight_ <= 0) {
        // Measured on the first line, as QListView measures a list of uniform item sizes.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QModelIndex first = IndexOfRow(0);
        const int height = itemDelegateForIndex(first)->sizeHint(option, first).height();
        // A zero or negative size hint falls back on font height + 2, and the result is at least 1
        // because it is used as a divisor.
        rowHeight_ = std::max(1, height > 0 ? height : fontMetrics().height() + 2);
    }
    return rowHeight_;
}

void UniformListView::reset()
{
    rowHeight_ = 0;   // the new first line is measured
    QAbstractItemView::reset();
}

int UniformListView::FirstVisibleRow() const
{
    // The scroll bar counts rows, not pixels.
    return verticalScrollBar()->value();
}

int UniformListView::VisibleRows() const
{
    // Only whole lines count, and at least 1 so page moves always move: a 100-pixel viewport with
    // 18-pixel lines shows 5.
    return std::max(1, viewport()->height() / RowHeight());
}

int UniformListView::verticalOffset() const
{
    // First row 40 with 18-pixel lines gives a 720-pixel offset.
    return FirstVisibleRow() * RowHeight();
}

QRect UniformListView::visualRect(const QModelIndex& index) const
{
    // Rows outside the view still get a rectangle, above (negative y) or below the viewport.
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0 || index.row() >= Rows())
        return {};
    const int h = RowHeight();
    return QRect(0, (index.row() - FirstVisibleRow()) * h, viewport()->width(), h);
}

QModelIndex UniformListView::indexAt(const QPoint& point) const
{
    // Without this, integer division would round a small negative y toward zero and hit the first
    // visible row.
    if (point.y() < 0)
        return {};
    // y = 40 with 18-pixel lines and first row 10 gives row 12.
    const int row = FirstVisibleRow() + point.y() / RowHeight();
    return row < Rows() ? IndexOfRow(row) : QModelIndex();
}

void UniformListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.parent() != rootIndex())
        return;
    // A list filled a moment ago has not had its scroll range set yet.
    executeDelayedItemsLayout();
    const int row = index.row();
    const int first = FirstVisibleRow();
    const int page = VisibleRows();
    int top = first;
    switch (hint) {
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - page + 1;
        break;
    case PositionAtCenter:
        top = row - page / 2;
        break;
    case EnsureVisible:
        // Row 3 with first row 10 scrolls up to 3. Row 25 with first 10 and a page of 10 gives top
        // 16, making it the last whole line.
        if (row < first)
            top = row;
        else if (row >= first + page)
            top = row - page + 1;
        break;
    }
    // setValue clamps to the scroll range, so a negative top from PositionAtCenter near the start
    // becomes 0.
    verticalScrollBar()->setValue(top);
}

QModelIndex UniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    executeDelayedItemsLayout();
    const int rows = Rows();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return IndexOfRow(0);
    int row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= VisibleRows();
        break;
    case MovePageDown:
        row += VisibleRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    // Page down from row 95 of 100 with a page of 10 gives 105, clamped to 99.
    return IndexOfRow(std::clamp(row, 0, rows - 1));
}

void UniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel())
        return;
    const QRect r = rect.normalized();
    const int h = RowHeight();
    const int first = FirstVisibleRow();
    // The line at a height in the view, counting lines above the view as well (rounded down).
    const auto rowAt = [&](int y) { return first + (y >= 0 ? y / h : -((h - 1 - y) / h)); };
    // The lines the rectangle touches; none when it lies below the last line.
    const int top = std::max(0, rowAt(r.top()));
    // With h = 18 and first row 10, rowAt(-1) is 9 and rowAt(-19) is 8, so a drag above the view
    // reaches lines scrolled off. With no rows, bottom is -1 and nothing is selected.
    const int bottom = std::min(Rows() - 1, rowAt(r.bottom()));
    QItemSelection selection;
    if (top <= bottom)
        selection.select(IndexOfRow(top), IndexOfRow(bottom));
    // Sent even when empty, so a clear flag in command still clears the old selection.
    selectionModel()->select(selection, command);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection& selection) const
{
    const int first = FirstVisibleRow();
    const int last = first + VisibleRows();   // one more: a line cut by the bottom edge
    const int h = RowHeight();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        // Ranges starting right of column 0 are not drawn by this view.
        if (!range.isValid() || range.parent() != rootIndex() || range.left() > 0)
            continue;
        // Clipped to the lines in view: with first row 10, range 5..12 becomes a rectangle from y
        // 0 that is 3 lines high.
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top <= bottom)
            region += QRect(0, (top - first) * h, viewport()->width(), (bottom - top + 1) * h);
    }
    return region;
}

void UniformListView::updateGeometries()
{
    // Cleared before VisibleRows, so the page below uses a fresh measurement.
    rowHeight_ = 0;
    const int page = VisibleRows();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(page);
    // The largest value puts the last line at the bottom: 100 rows with a page of 10 give 0..90,
    // and fewer rows than a page give 0.
    verticalScrollBar()->setRange(0, std::max(0, Rows() - page));
    QAbstractItemView::updateGeometries();
}

void UniformListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int rows = Rows();
    if (rows == 0)
        return;
    const int h = RowHeight();
    const int first = FirstVisibleRow();
    // Only lines meeting the exposed rectangle are painted: its top at 36 with h = 18 and first
    // row 10 starts at row 12.
    const int from = first + std::max(0, event->rect().top()) / h;
    const int to = std::min(rows - 1, first + event->rect().bottom() / h);
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QModelIndex current = currentIndex();
    // The focus frame goes on the current row only while the view or its viewport has focus.
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const bool enabled = base.state & QStyle::State_Enabled;
    for (int row = from; row <= to; ++row) {
        const QModelIndex index = IndexOfRow(row);
        QStyleOptionViewItem option = base;
        option.rect = QRect(0, (row - first) * h, viewport()->width(), h);
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        // A disabled item is drawn greyed only when the view itself is enabled.
        if (enabled && !(model()->flags(index) & Qt::ItemIsEnabled)) {
            option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        }
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void UniformListView::scrollContentsBy(int, int)
{
    // The scroll bar counts lines: every line in view moves, so all of them are painted again.
    viewport()->update();
}

void UniformListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // The delayed layout runs updateGeometries, which sets the scroll range for the new row count.
    scheduleDelayedItemsLayout();
}

void UniformListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // The layout runs after the rows are gone, so the range is computed from the count after
    // removal.
    scheduleDelayedItemsLayout();
}
