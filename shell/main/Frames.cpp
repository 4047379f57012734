/*
 * Builds the tile frames of the navigation window and styles their tiles. The TfrmRootFram
 * constructor lays out a grey panel holding the tile control above a 40-pixel bottom strip. It
 * adds one tile per TileDef of its frame-table row and makes group tiles open their sub-frame on
 * first click. It then hands the control to InitTileControl, which reads the "TileColor" settings
 * once and binds every tile to the main-menu action of the same name. Because colours, visibility,
 * captions and pictures are all set again on each call, calling InitTileControl again restyles a
 * control that already exists.
 */
#include "shell/main/Frames.h"
#include "core/data/PubUtils.h"
#include "platform/io/IniFile.h"
#include "platform/io/NoCasePath.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/TileControl.h"
#include "shell/main/FrameTable.h"
#include "shell/main/GuidForm.h"
#include "shell/main/Main.h"
#include "shell/main/MenuTree.h"
#include <QAction>
#include <QVBoxLayout>

namespace {

// These three tiles stay visible without a menu action; names match without regard to case.
bool isHeading(const QString& name)
{
    for (const char* h : {"acXTUseraa", "acJBJXC", "acJBXTReport"})
        if (name.compare(QLatin1String(h), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The tile control's own colours where a setting is missing.
const QColor kTileColor(0x2d, 0x89, 0xef);
const QColor kFocusColor(0xf0, 0xa3, 0x0a);

} // namespace

QString NavLink(const char* key)
{
    // Trimmed, so a value of only spaces reads as empty, which callers take as no link.
    return IniFile(ConfigServerIni()).readString(QStringLiteral("Links"), QString::fromLatin1(key)).trimmed();
}

TfrmRootFram::TfrmRootFram(const QString& frameClass, const QString& name, QWidget* parent)
    : QFrame(parent), m_class(frameClass)
{
    setObjectName(name);
    const FrameDef* def = FrameTable::frame(frameClass.toStdString());
    // An unknown class leaves the key empty and, by the return below, the tile control without
    // tiles.
    m_key = def ? QString::fromLatin1(def->key) : QString();

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Panel1 = Named<QWidget>(this, "Panel1");
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: #e7e7e7; }"));
    Panel1->setAttribute(Qt::WA_StyledBackground);
    lay->addWidget(Panel1);
    auto* inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    pnlMain = Named<QWidget>(Panel1, "pnlMain");
    inner->addWidget(pnlMain, 1);
    pnlBotoom = Named<QWidget>(Panel1, "pnlBotoom");
    pnlBotoom->setFixedHeight(40);
    pnlBotoom->setStyleSheet(QStringLiteral("#pnlBotoom { background: white; }"));
    pnlBotoom->setAttribute(Qt::WA_StyledBackground);
    inner->addWidget(pnlBotoom);
    // Only the TfrmframSJKHD frame shows the bottom strip.
    pnlBotoom->setVisible(frameClass == QLatin1String("TfrmframSJKHD"));

    auto* mainLay = new QVBoxLayout(pnlMain);
    mainLay->setContentsMargins(0, 0, 0, 0);
    dtxTile1 = Named<TileControl>(pnlMain, "dtxTile1");
    mainLay->addWidget(dtxTile1);
    if (!def)
        return;
    for (const TileDef& t : def->tiles) {
        TileItem* tile = dtxTile1->addItem(QString::fromLatin1(t.name), t.group, t.position, t.large);
        // A heading's text from the table stays, because InitTileControl overwrites the text only
        // for tiles that have a menu action.
        if (t.headingZh)
            tile->setText(tx(t.headingZh, t.headingEn));
        if (t.subFrame) {
            const MenuEntry* e = MainMenuTree::entry(tile->objectName());
            // Falls back to the tile's own name when the menu has no entry for it. A set detail
            // caption also keeps InitTileControl from replacing this click handler.
            tile->setDetailCaption(e ? ShownCaption(e->caption()) : tile->objectName());
            const QString sub = QString::fromLatin1(t.subFrame);
            tile->setOnClick([this, sub](TileItem* it) { Guarded([&] { groupTileClick(it, sub); }); });
        }
    }
    // Runs after every tile has been added, so picture index i matches the table order.
    InitTileControl(m_key, dtxTile1);
}

void TfrmRootFram::groupTileClick(TileItem* tile, const QString& subFrame)
{
    // A group tile builds its sub-frame only once; later clicks reuse the detail control already
    // set.
    if (tile->detailControl())
        return;
    // Owned by this frame; its tiles follow the menu as it is now.
    auto* frame = new TfrmRootFram(subFrame, tile->objectName() + QStringLiteral("DetailControl"), this);
    tile->setDetailControl(frame);
}

void InitTileControl(const QString& NavKey, TileControl* TileControl)
{
    IniFile ini(ConfigServerIni());
    auto color = [&](const char* key, const QColor& def) {
        const QString s = ini.readString(QStringLiteral("TileColor"), QString::fromLatin1(key));
        // A missing setting gives the default at once; otherwise StringToColor parses the text,
        // with the same default.
        return s.isEmpty() ? def : StringToColor(s, def);
    };
    const QColor bt[3] = {color("BtOne", kTileColor), color("BtTwo", kTileColor), color("BtThree", kTileColor)};
    const QColor btL[3] = {color("BtLOne", kTileColor), color("BtLTwo", kTileColor), color("BtLThree", kTileColor)};
    const QColor font = color("BtFont", Qt::black);

    TileControl->setCursor(Qt::PointingHandCursor);
    TileControl->setFocusColor(color("DHForm1", kFocusColor));
    TileControl->setBackground(color("DHForm2", Qt::white), color("DHForm3", Qt::white));

    const QString folder = ProgramFolder();
    const QList<TileItem*>& tiles = TileControl->items();
    for (int i = 0; i < tiles.size(); ++i) {
        TileItem* tile = tiles[i];
        const QString name = tile->objectName();
        // A tile with a menu action shows only when it is in a group (group >= 0) and the action
        // is visible. It takes the action's caption, and a command tile (no detail caption) clicks
        // that action through Myclick.
        if (QAction* item = frmMain ? frmMain->menuAction(name) : nullptr) {
            tile->setVisible(tile->group() >= 0 && item->isVisible());
            tile->setText(ShownCaption(item->text()));
            if (tile->detailCaption().isEmpty())
                tile->setOnClick([](TileItem* t) { TfrmGuidForm::Myclick(t); });
        } else {
            tile->setVisible(tile->group() >= 0 && isHeading(name));
        }
        // A missing picture leaves the tile bare; the styling goes on.
        const QString file = FindNoCase(folder, QStringLiteral("Image/%1/%2.png").arg(NavKey).arg(i));
        tile->setPicture(file.isEmpty() ? QPixmap() : QPixmap(file));
        tile->setTextFont(TileControl::textFontDefault());
        tile->setTextColor(font);
        tile->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // Large tiles take the BtL colours, small ones the Bt colours.
        const QColor* c = tile->isLarge() ? btL : bt;
        tile->setColors(c[0], c[1], c[2]);
    }
}
