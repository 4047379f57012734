#pragma once
// Documents that rows of other documents refer to by foreign key: a whole
// check named by its count sheets, a plan by its manufacturing orders, an
// order and its lines by what was issued, returned and received for it.
// Deleting one while they do is refused with a sentence naming them, one per
// foreign key, declared here once.
#include <QString>
#include <exception>
#include <vector>

struct DocumentReference {
    const char* constraint; // the foreign key, as the template names it
    const char* zh;
    const char* en;
};

// Every declared reference.
const std::vector<DocumentReference>& DocumentReferences();
// The sentence of a violation of a declared key in this build's words;
// empty for any other error (a key to master data says its own cause).
QString ReferenceRefusal(const std::exception& e);
