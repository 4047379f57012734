#pragma once
#include "core/windows/TypeBase.h"

// The node editor of the goods categories.
class TfrmGoodsTypEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmGoodsTypEdit(QWidget* owner = nullptr);
};

// The goods-category tree; a category picker when not opened by the main
// window.
class TfrmGoodsType : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmGoodsType(QWidget* owner = nullptr);
};
