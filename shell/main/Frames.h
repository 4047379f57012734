#pragma once
// The tile frames of the navigation window: one frame class read from the
// frame table; each tile stands for the main-menu item of its name, and a
// group tile opens a sub-frame in its place.
#include <QFrame>

class TileControl;
class TileItem;

class TfrmRootFram : public QFrame {
    Q_OBJECT
public:
    // frameClass names a row of the frame table ("TfrmFramJH"); name is the
    // component name. The tiles are set up at once.
    TfrmRootFram(const QString& frameClass, const QString& name, QWidget* parent = nullptr);

    QString frameClass() const { return m_class; }
    QString navKey() const { return m_key; }

    QWidget* Panel1;
    QWidget* pnlBotoom;
    QWidget* pnlMain;
    TileControl* dtxTile1;

private:
    void groupTileClick(TileItem* tile, const QString& subFrame);

    QString m_class;
    QString m_key;
};

// The address its "Links" section gives for key, or empty.
QString NavLink(const char* key);

// Styles every tile of a navigation page from the "TileColor" settings and
// binds it to the main menu: a tile takes the visibility and caption of the
// item of its name, a command tile clicks that item; the headings stay, any
// other tile without an item is hidden. Tile i shows "Image/<NavKey>/<i>.png".
void InitTileControl(const QString& NavKey, TileControl* TileControl);
