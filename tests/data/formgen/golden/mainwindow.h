/********************************************************************************
** Form generated from reading UI file 'mainwindow.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_MAINWINDOW_H
#define UI_MAINWINDOW_H

#include <VelaCore/ZvLocale>
#include <VelaCore/ZvVariant>
#include <VelaGui/ZvIcon>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvDockWidget>
#include <VelaWidgets/ZvGridLayout>
#include <VelaWidgets/ZvHeaderView>
#include <VelaWidgets/ZvLabel>
#include <VelaWidgets/ZvMainWindow>
#include <VelaWidgets/ZvMdiArea>
#include <VelaWidgets/ZvMenu>
#include <VelaWidgets/ZvMenuBar>
#include <VelaWidgets/ZvScrollArea>
#include <VelaWidgets/ZvSplitter>
#include <VelaWidgets/ZvStackedWidget>
#include <VelaWidgets/ZvStatusBar>
#include <VelaWidgets/ZvTabWidget>
#include <VelaWidgets/ZvTableView>
#include <VelaWidgets/ZvToolBar>
#include <VelaWidgets/ZvToolBox>
#include <VelaWidgets/ZvTreeWidget>
#include <VelaWidgets/ZvVBoxLayout>
#include <VelaWidgets/ZvWidget>

// Builds a main window: a central column of container widgets, with a menu bar, tool bars, a dock
// and a status bar around it. setupUi creates the containers, fills them and adds them to the
// grid, then attaches the central widget to the window. It next calls retranslateUi for the
// translatable titles and finally applies settings that need the pages to be in place.
// retranslateUi can be repeated after a language change but relies on the member pointers that
// setupUi assigns.
VELA_BEGIN_NAMESPACE

class Ui_MainWindow
{
public:
    // These pointers hold no valid value until setupUi has run, and the class deletes none of
    // them. Pages such as firstPage and stackPage are created without a parent and handed to their
    // container, while widgets such as tabs and splitter get their parent in the constructor.
    ZvWidget *centralWidget;
    ZvGridLayout *centralLayout;
    ZvTabWidget *tabs;
    ZvWidget *firstPage;
    ZvVBoxLayout *firstLayout;
    ZvLabel *titleLabel;
    ZvLabel *subtitleLabel;
    ZvLabel *noteLabel;
    ZvWidget *secondPage;
    ZvStackedWidget *stack;
    ZvWidget *stackPage;
    ZvToolBox *toolBox;
    ZvWidget *boxPage;
    ZvWidget *boxPage2;
    ZvSplitter *splitter;
    ZvTreeWidget *tree;
    ZvTableView *table;
    ZvScrollArea *scrollArea;
    ZvWidget *scrollContents;
    ZvMdiArea *mdiArea;
    ZvWidget *subWindow;
    ZvMenuBar *menuBar;
    ZvMenu *menuFile;
    ZvToolBar *mainToolBar;
    ZvToolBar *sideToolBar;
    ZvDockWidget *dock;
    ZvWidget *dockContents;
    ZvStatusBar *statusBar;

    // Expects a window that has not been set up yet: a second call would create another set of
    // widgets and overwrite the pointers to the first.
    void setupUi(ZvMainWindow *MainWindow)
    {
        // A name set by the caller beforehand is kept.
        if (MainWindow->objectName().isEmpty())
            MainWindow->setObjectName(ZvString::fromUtf8("MainWindow"));
        ZvIcon icon;
        ZvString iconThemeName = ZvString::fromUtf8("app-main");
        // A theme icon wins if the theme has "app-main". Otherwise the icon is put together from
        // three files chosen by mode and state: normal and off, normal and on, disabled and off.
        // No file is given for disabled and on.
        if (ZvIcon::hasThemeIcon(iconThemeName)) {
            icon = ZvIcon::fromTheme(iconThemeName);
        } else {
            icon.addFile(ZvString::fromUtf8("icons/main.png"), ZvSize(), ZvIcon::Normal, ZvIcon::Off);
            icon.addFile(ZvString::fromUtf8("icons/main-on.png"), ZvSize(), ZvIcon::Normal, ZvIcon::On);
            icon.addFile(ZvString::fromUtf8("icons/main-off.png"), ZvSize(), ZvIcon::Disabled, ZvIcon::Off);
        }
        MainWindow->setWindowIcon(icon);
        MainWindow->setCursor(ZvCursor(Vela::PointingHandCursor));
        // The locale is fixed to German for Germany whatever the system setting is. The language
        // of the titles is chosen separately, through translate() in retranslateUi.
        MainWindow->setLocale(ZvLocale(ZvLocale::German, ZvLocale::Germany));
        centralWidget = new ZvWidget(MainWindow);
        centralWidget->setObjectName(ZvString::fromUtf8("centralWidget"));
        centralLayout = new ZvGridLayout(centralWidget);
        centralLayout->setObjectName(ZvString::fromUtf8("centralLayout"));
        tabs = new ZvTabWidget(centralWidget);
        tabs->setObjectName(ZvString::fromUtf8("tabs"));
        // No parent is passed, because addTab below takes the page in.
        firstPage = new ZvWidget();
        firstPage->setObjectName(ZvString::fromUtf8("firstPage"));
        firstLayout = new ZvVBoxLayout(firstPage);
        firstLayout->setObjectName(ZvString::fromUtf8("firstLayout"));
        titleLabel = new ZvLabel(firstPage);
        titleLabel->setObjectName(ZvString::fromUtf8("titleLabel"));
        // This bold font is shared by titleLabel and subtitleLabel, so a change here affects both.
        // noteLabel uses font1, which has the same family and size but no bold.
        ZvFont font;
        font.setFamily(ZvString::fromUtf8("Sans"));
        font.setPointSize(12);
        font.setBold(true);
        titleLabel->setFont(font);
        ZvSizePolicy sizePolicy(ZvSizePolicy::Preferred, ZvSizePolicy::Fixed);
        sizePolicy.setHorizontalStretch(1);
        sizePolicy.setVerticalStretch(0);
        // setSizePolicy replaces the whole policy, so the height-for-width flag is copied from the
        // label's present one; otherwise it would be lost.
        sizePolicy.setHeightForWidth(titleLabel->sizePolicy().hasHeightForWidth());
        titleLabel->setSizePolicy(sizePolicy);
        ZvPalette palette;
        ZvBrush brush(ZvColor(10, 20, 30, 255));
        brush.setStyle(Vela::SolidPattern);
        palette.setBrush(ZvPalette::Active, ZvPalette::WindowText, brush);
#if VELA_VERSION >= VELA_VERSION_CHECK(5, 12, 0)
        // The guard keeps this role out of builds against a library older than 5.12.0. It reuses
        // the brush of the active window text.
        palette.setBrush(ZvPalette::Active, ZvPalette::PlaceholderText, brush);
#endif
        ZvLinearGradient gradient(0, 0, 1, 0.5);
        gradient.setSpread(ZvGradient::PadSpread);
        // In this mode the coordinates are fractions of the painted object's bounding box, not
        // pixels. On a label 200 wide and 40 high the gradient runs from (0, 0) to (200, 20), from
        // opaque red to blue at alpha 128, about half opaque.
        gradient.setCoordinateMode(ZvGradient::ObjectBoundingMode);
        gradient.setColorAt(0, ZvColor(255, 0, 0));
        gradient.setColorAt(1, ZvColor(0, 0, 255, 128));
        ZvBrush brush1(gradient);
        palette.setBrush(ZvPalette::Active, ZvPalette::Window, brush1);
        ZvBrush brush2(ZvColor(1, 2, 3));
        brush2.setStyle(Vela::Dense4Pattern);
        palette.setBrush(ZvPalette::Active, ZvPalette::Base, brush2);
        // Same colour as the active text but with alpha 0, so the text is fully transparent while
        // the label is disabled.
        ZvBrush brush3(ZvColor(10, 20, 30, 0));
        brush3.setStyle(Vela::SolidPattern);
        palette.setBrush(ZvPalette::Disabled, ZvPalette::WindowText, brush3);
        // The palette is a local object, so it is applied once all its roles are filled in.
        titleLabel->setPalette(palette);

        firstLayout->addWidget(titleLabel);

        subtitleLabel = new ZvLabel(firstPage);
        subtitleLabel->setObjectName(ZvString::fromUtf8("subtitleLabel"));
        subtitleLabel->setFont(font);
        subtitleLabel->setText(ZvString::fromUtf8("fixed"));

        firstLayout->addWidget(subtitleLabel);

        noteLabel = new ZvLabel(firstPage);
        noteLabel->setObjectName(ZvString::fromUtf8("noteLabel"));
        ZvFont font1;
        font1.setFamily(ZvString::fromUtf8("Sans"));
        font1.setPointSize(12);
        noteLabel->setFont(font1);
        noteLabel->setPixmap(ZvPixmap(ZvString::fromUtf8("icons/note.png")));

        firstLayout->addWidget(noteLabel);

        // Unlike the window icon, this one has no file to fall back on if the theme lacks
        // "go-first".
        ZvIcon icon1(ZvIcon::fromTheme(ZvString::fromUtf8("go-first")));
        // The title is left empty here; retranslateUi fills it in after looking up the index of
        // the page.
        tabs->addTab(firstPage, icon1, ZvString());
        secondPage = new ZvWidget();
        secondPage->setObjectName(ZvString::fromUtf8("secondPage"));
        tabs->addTab(secondPage, ZvString());
        // This title is fixed text that retranslateUi leaves alone; there the second page gets
        // just its What's This help.
        tabs->setTabText(tabs->indexOf(secondPage), ZvString::fromUtf8("Second"));

        // The numbers are row, column, row span and column span. The five containers go into rows
        // 0 to 4 of column 0, one cell each.
        centralLayout->addWidget(tabs, 0, 0, 1, 1);

        stack = new ZvStackedWidget(centralWidget);
        stack->setObjectName(ZvString::fromUtf8("stack"));
        stackPage = new ZvWidget();
        stackPage->setObjectName(ZvString::fromUtf8("stackPage"));
        stack->addWidget(stackPage);

        centralLayout->addWidget(stack, 1, 0, 1, 1);

        toolBox = new ZvToolBox(centralWidget);
        toolBox->setObjectName(ZvString::fromUtf8("toolBox"));
        boxPage = new ZvWidget();
        boxPage->setObjectName(ZvString::fromUtf8("boxPage"));
        // Both items start with their source text, which retranslateUi then replaces with the
        // translation.
        toolBox->addItem(boxPage, ZvString::fromUtf8("Tools"));
        boxPage2 = new ZvWidget();
        boxPage2->setObjectName(ZvString::fromUtf8("boxPage2"));
        toolBox->addItem(boxPage2, ZvString::fromUtf8("Page"));

        centralLayout->addWidget(toolBox, 2, 0, 1, 1);

        splitter = new ZvSplitter(centralWidget);
        splitter->setObjectName(ZvString::fromUtf8("splitter"));
        // Vertical stacks the children from top to bottom in the order they are added: tree,
        // table, scroll area.
        splitter->setOrientation(Vela::Vertical);
        tree = new ZvTreeWidget(splitter);
        tree->setObjectName(ZvString::fromUtf8("tree"));
        splitter->addWidget(tree);
        tree->header()->setVisible(false);
        // The section size still sets the column width although the header is hidden.
        tree->header()->setDefaultSectionSize(120);
        table = new ZvTableView(splitter);
        table->setObjectName(ZvString::fromUtf8("table"));
        splitter->addWidget(table);
        table->verticalHeader()->setVisible(false);
        scrollArea = new ZvScrollArea(splitter);
        scrollArea->setObjectName(ZvString::fromUtf8("scrollArea"));
        scrollContents = new ZvWidget();
        scrollContents->setObjectName(ZvString::fromUtf8("scrollContents"));
        scrollArea->setWidget(scrollContents);
        splitter->addWidget(scrollArea);

        centralLayout->addWidget(splitter, 3, 0, 1, 1);

        mdiArea = new ZvMdiArea(centralWidget);
        mdiArea->setObjectName(ZvString::fromUtf8("mdiArea"));
        subWindow = new ZvWidget();
        subWindow->setObjectName(ZvString::fromUtf8("subWindow"));
        mdiArea->addSubWindow(subWindow);

        centralLayout->addWidget(mdiArea, 4, 0, 1, 1);

        MainWindow->setCentralWidget(centralWidget);
        menuBar = new ZvMenuBar(MainWindow);
        menuBar->setObjectName(ZvString::fromUtf8("menuBar"));
        menuFile = new ZvMenu(menuBar);
        menuFile->setObjectName(ZvString::fromUtf8("menuFile"));
        MainWindow->setMenuBar(menuBar);
        mainToolBar = new ZvToolBar(MainWindow);
        mainToolBar->setObjectName(ZvString::fromUtf8("mainToolBar"));
        MainWindow->addToolBar(Vela::TopToolBarArea, mainToolBar);
        // The break goes in front of mainToolBar, so this bar starts a new line in its area.
        MainWindow->insertToolBarBreak(mainToolBar);
        sideToolBar = new ZvToolBar(MainWindow);
        sideToolBar->setObjectName(ZvString::fromUtf8("sideToolBar"));
        MainWindow->addToolBar(Vela::LeftToolBarArea, sideToolBar);
        dock = new ZvDockWidget(MainWindow);
        dock->setObjectName(ZvString::fromUtf8("dock"));
        dockContents = new ZvWidget();
        dockContents->setObjectName(ZvString::fromUtf8("dockContents"));
        dock->setWidget(dockContents);
        MainWindow->addDockWidget(Vela::RightDockWidgetArea, dock);
        statusBar = new ZvStatusBar(MainWindow);
        statusBar->setObjectName(ZvString::fromUtf8("statusBar"));
        MainWindow->setStatusBar(statusBar);
        // Puts the status bar on top of its sibling widgets in the stacking order, which is why it
        // follows their creation.
        statusBar->raise();

        retranslateUi(MainWindow);

        // Needs the tabs to be added already, as the index refers to an existing page.
        tabs->setCurrentIndex(0);
        // This is the tool box's own internal layout, which has no member here and is reached
        // through layout().
        toolBox->layout()->setSpacing(3);


        // Connects slots by object name, so the names must be set before this point.
        ZvMetaObject::connectSlotsByName(MainWindow);
    } // setupUi

    // Finds tabs and tool box items through their page widget instead of a fixed index, so a title
    // reaches the right page even if the order has changed.
    void retranslateUi(ZvMainWindow *MainWindow)
    {
        tabs->setTabText(tabs->indexOf(firstPage), ZvCoreApplication::translate("MainWindow", "First", nullptr));
#if VELA_CONFIG(tooltip)
        tabs->setTabToolTip(tabs->indexOf(firstPage), ZvCoreApplication::translate("MainWindow", "The first page", nullptr));
#endif // VELA_CONFIG(tooltip)
#if VELA_CONFIG(whatsthis)
        tabs->setTabWhatsThis(tabs->indexOf(secondPage), ZvCoreApplication::translate("MainWindow", "More", nullptr));
#endif // VELA_CONFIG(whatsthis)
        toolBox->setItemText(toolBox->indexOf(boxPage), ZvCoreApplication::translate("MainWindow", "Tools", nullptr));
        toolBox->setItemText(toolBox->indexOf(boxPage2), ZvCoreApplication::translate("MainWindow", "Page", nullptr));
        // The ampersand marks F as the mnemonic key; a translation can place it before another
        // letter.
        menuFile->setTitle(ZvCoreApplication::translate("MainWindow", "&File", nullptr));
        (void)MainWindow;
    } // retranslateUi

};

namespace Ui {
    // Gives the form its Ui::MainWindow name and adds no members.
    class MainWindow: public Ui_MainWindow {};
} // namespace Ui

VELA_END_NAMESPACE

#endif // UI_MAINWINDOW_H
