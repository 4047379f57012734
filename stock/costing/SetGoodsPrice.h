#pragma once
// The goods price list: the goods' purchase and sale prices edited in the
// grid and saved in one batch ("保 存"), for an operator with the window's
// edit right.
#include "core/reports/RootReport.h"

class TfrmSetGoodsPrice : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmSetGoodsPrice(QWidget* parent, const QueryWindowDef& def);

    void IniForm() override;
    void tbCClick();

private:
    bool mayEdit() const;
};
