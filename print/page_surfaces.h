#pragma once

class TSurface;

// The pages of a preview rendering: each page is drawn on a surface of its own, in the
// printer's coordinates.
class TPageSurfaces {
public:
    virtual ~TPageSurfaces() = default;
    // Begins a page and gives its surface, valid until FinishPage.
    virtual TSurface& StartPage() = 0;
    virtual void FinishPage(bool last) = 0;
    // Drops the page begun last, when a job is given up.
    virtual void AbandonPage() {}
};
