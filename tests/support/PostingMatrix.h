#pragma once
// The posting matrix of a document: a saved, unaudited document shown in
// its window is audited (each balance moves as the row says), un-audited
// (every balance back where it was, the generated rows gone), audited
// without its window (DocumentKinds: the same moves) and un-audited in the
// window again, audited again and reversed in red (net zero against the
// start). Besides the caller's
// balances the matrix counts the rows of the generated documents' tables,
// as "rows CKJHCheck", "rows JHPayDetail", ...; a reversal generates its
// red documents again.
#include "tests/support/PostingTable.h"
#include <QString>
#include <functional>
#include <map>
#include <vector>

class ScriptedPrompts;
class TfrmRootOrder;

struct PostingMatrixRow {
    QString label;          // e.g. "JHOrder 3"
    TfrmRootOrder* window;  // showing the document
    std::map<QString, double> moves; // what its audit moves
    bool reversible = true;          // false: the kind has no red reversal (no "reverse" step)
    std::function<void()> beforeAudit = {}; // answers what each audit asks (set up before it runs)
    bool windowless = true; // false: what the window asks makes its audit other than the one without it
};

void RunPostingMatrix(ScriptedPrompts& prompts, std::vector<PostingBalance> balances, const PostingMatrixRow& row);

// Documents of one kind run one after another, each opened in its window
// by open just before its rows and quit after them, as a clerk works
// through a pile: the window worked in is always the one in front.
struct PostingMatrixDocument {
    QString label;
    QString number;
    std::map<QString, double> moves;
};
void RunPostingMatrix(ScriptedPrompts& prompts, const std::vector<PostingBalance>& balances,
                      const std::vector<PostingMatrixDocument>& documents,
                      const std::function<TfrmRootOrder*(const QString&)>& open);
