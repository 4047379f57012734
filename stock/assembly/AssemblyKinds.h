#pragma once
// The declarations (DocumentKinds.h) of the assembly and dismantling notes
// (CKCombine, CKDepart): every operation's postings (AssemblyPostings) and
// the checks of a save.
#include "core/documents/DocumentKinds.h"
#include "stock/assembly/AssemblyPostings.h"

const DocumentDeclaration& AssemblyDocument(AssemblyKind Kind);
