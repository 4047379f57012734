#pragma once
#include "core/windows/RootFamily.h"
#include <QIcon>
#include <QPointer>

class NavBar;
class QMenu;
class QSplitter;
class QStackedLayout;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TImageEx;
class TfrmRootFram;
class TileItem;

// The navigation window: a navigation bar of module groups, each with a tree
// of its menu, and a stack of tile frames; every command it offers clicks
// the main-menu item of the same Name. Tiles and the bar are recoloured
// from here; the settings live in "ConfigServer.ini".
class TfrmGuidForm : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmGuidForm(QWidget* parent = nullptr);

    static constexpr int GroupCount = 13;

    QWidget* suiImagePanel1;
    QWidget* Image2;
    TImageEx *imgGS, *imgQQ, *imgHelp, *imgLT, *imgYS;
    QMenu* PopupMenu1;
    NavBar* ZCDHMain;
    QSplitter* Splitter2;
    QTabWidget* MainForm;
    QWidget* TabSheet1;
    QWidget* Panel3;
    QWidget* suiSideChannel1;
    QTreeWidget* suiMunuTree;
    QTreeWidget* suiTreeView[GroupCount]; // suiTreeView1 ... suiTreeView13
    QMenu* pmColor;
    QList<TfrmRootFram*> frames;          // in stacking order, bottom first

    // The frame of that component name ("frmFramJH1"); null when none.
    TfrmRootFram* frame(const QString& name) const;
    // The frame in front.
    TfrmRootFram* frontFrame() const;
    QPixmap banner() const { return m_banner; }
    // The images of the navigation bar and of the actions, in loading order.
    const QList<QIcon>& navBarImages() const { return m_navImages; }
    const QList<QIcon>& actionImages() const { return m_actionImages; }

    // The click of a command tile: runs the main-menu item of its name.
    static void Myclick(TileItem* Sender);
    static void ClickMainMenuItem(const QString& Name);
    // A group's click (index 0 to 12).
    void GroupClick(int index);
    // A double click on a node of a group tree.
    void TreeDblClick(QTreeWidget* tree);
    void AddNavBarIcon(const QString& FileName);
    void AddActionIcon(const QString& FileName);
    // The five picture buttons, their hot pictures and the banner.
    void LoadPictures();
    // "更换图片": a chosen picture replaces the banner file.
    void ChangeBanner();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* e) override;
    QSize sizeHint() const override { return {1030, 600}; }

private:
    void buildBanner();
    void buildColorMenu();
    void setFrontFrame(TfrmRootFram* f);
    void applySettings();
    void chooseColor(const char* section, const char* key, int effect);
    void restyleDesk();
    void setNodeImage(QTreeWidgetItem* node, int index);
    QTreeWidgetItem* resetTree(QTreeWidget* tree);
    // The tree anew: its root and the copy of menu below it.
    void fillTree(QTreeWidget* tree, QWidget* menu);

    QStackedLayout* m_stack;
    QPixmap m_banner;
    QList<QIcon> m_navImages;
    QList<QIcon> m_actionImages;
    QList<QIcon> m_treeImages; // Imagetree: sub-menu or collapsed, expanded, command
};

// The navigation window the main window opened at its first showing.
extern QPointer<TfrmGuidForm> frmGuidForm;
