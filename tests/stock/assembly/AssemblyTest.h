#pragma once
// The warehouse fixture of the stock notes plus a lamp assembled from 2
// bases and 3 bulbs; the assembly and dismantling windows driven as a user
// drives them: the warehouse picker, the product typed into the header, the
// quantity typed over.
#include "stock/assembly/AssemblyNote.h"
#include "tests/stock/warehouse/StockMoveTest.h"

class AssemblyTest : public StockMoveTest {
protected:
    void SetUp() override
    {
        StockMoveTest::SetUp();
        Ctx.GetBillType = 1;
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag, CombineFlag) VALUES
                ('P1', 'P01', '台灯', '台', 0, 0, 1), ('A1', 'A01', '灯座', '个', 2.5, 0, 1),
                ('B1', 'B01', '灯泡', '只', 1, 0, 1);
            INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES
                ('P1', 'A1', 2, 0), ('P1', 'B1', 3, 0);
        )");
    }

    // The assembly note's window, or the dismantling note's.
    TfrmAssemblyNote* openNote(bool assembly)
    {
        return assembly ? static_cast<TfrmAssemblyNote*>(open<TfrmCKCombine>())
                        : static_cast<TfrmAssemblyNote*>(open<TfrmCKDepart>());
    }
    // A case's name: the note, what is typed and how the entry ends.
    static std::string entryCase(bool assembly, const char* typed, bool byTab)
    {
        return QString("%1 %2%3")
            .arg(assembly ? "assembly" : "dismantling", QString::fromUtf8(typed), byTab ? " Tab" : " Enter")
            .toStdString();
    }
    // A new note in warehouse code of the product name, its quantity typed
    // over when given; the window stays in entry.
    static void enter(TfrmAssemblyNote* w, const QString& store, const QString& product, const QString& qty = {})
    {
        trigger(w, "bAdd");
        if (!store.isEmpty())
            pickStore(w, "btSelectStore", store);
        typeAndEnter(w->suidbGoodsName, product);
        if (!qty.isEmpty())
            typeAndEnter(w->suidbQuantity, qty);
    }
    // The quantities of the lines with goods, by goods code.
    static std::map<QString, double> lines(TfrmAssemblyNote* w)
    {
        std::map<QString, double> out;
        DataSet& d = *w->dtsDetail;
        for (int r = 0; r < d.recordCount(); ++r) {
            const QString code = d.valueAt(r, d.fieldIndex("GoodsCode")).toString();
            if (!code.isEmpty())
                out[code] = d.valueAt(r, d.fieldIndex("Quantity")).toDouble();
        }
        return out;
    }
};
