// The search commands. The Find and Replace dialogs answer them.
#include "view/tfmview.h"

void TfmView::FindDialogOpen() {}
void TfmView::ReplaceDialogOpen() {}
void TfmView::FindNext() {}
void TfmView::ReplaceNext() {}
void TfmView::N20Click() {}
