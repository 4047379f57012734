#pragma once
// The declarations (DocumentKinds.h) of the master plan (SCMPlan) and of the
// manufacturing order (SCManuOrder: audit and un-audit through the postings
// of PlanningRules).
#include "core/documents/DocumentKinds.h"

namespace planning {

const DocumentDeclaration& PlanDocument();
const DocumentDeclaration& ManuOrderDocument();

} // namespace planning
