/*
 * Each list row keeps the width the styled delegate computes, but its height is always the one
 * fixed at construction.
 */
#include "ui/RowHeightDelegate.h"

namespace orbel {

QSize TRowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
}

}  // namespace orbel
