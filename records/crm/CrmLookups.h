#pragma once
// The ten look-up tables of client relations, as one table the base-data
// window is driven by: the table, its key, code and name columns, the grid
// titles and the dialog that edits a row with its texts. No widgets.
#include <QString>

struct CrmLookup {
    const char* item;       // selector item
    const char* itemEn;
    const char* table;
    const char* key;
    const char* code;       // "" when the table has no code column
    const char* codeTitle;  // grid title of the code column
    const char* codeTitleEn;
    const char* name;
    const char* nameTitle;
    const char* nameTitleEn;
    bool memo;              // the grid shows Memo
    const char* dialog;     // module name of the dialog
    const char* dialogCaption;
    const char* dialogCaptionEn;
    const char* codeLabel;  // dialog labels
    const char* nameLabel;
    const char* noCode;     // refusal of an empty code (English)
    const char* noName;     // refusal of an empty name (English)
    const char* duplicate;  // save refused by the database (Chinese)
    bool changeNumber;      // saved as master data (the change number of tables that have one)
};

// In page order.
constexpr int CrmLookupCount = 10;
const CrmLookup& crmLookup(int page);
// "Select* From <table> Where %s".
QString CrmLookupSQL(const CrmLookup& l);
