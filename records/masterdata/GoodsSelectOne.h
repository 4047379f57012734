#pragma once
#include "core/windows/Select.h"

// The single-goods picker of the goods lookup: no add or edit.
class TfrmSelectGoodsOne : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectGoodsOne(QWidget* owner = nullptr);
};
