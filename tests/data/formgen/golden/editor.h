/********************************************************************************
** Form generated from reading UI file 'editor.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_EDITOR_H
#define UI_EDITOR_H

#include <VelaCore/ZvVariant>
#include <VelaWidgets/ZvAction>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvButtonGroup>
#include <VelaWidgets/ZvHBoxLayout>
#include <VelaWidgets/ZvLineEdit>
#include <VelaWidgets/ZvMainWindow>
#include <VelaWidgets/ZvMenu>
#include <VelaWidgets/ZvMenuBar>
#include <VelaWidgets/ZvPlainTextEdit>
#include <VelaWidgets/ZvPushButton>
#include <VelaWidgets/ZvRadioButton>
#include <VelaWidgets/ZvStatusBar>
#include <VelaWidgets/ZvToolBar>
#include <VelaWidgets/ZvVBoxLayout>
#include <VelaWidgets/ZvWidget>

VELA_BEGIN_NAMESPACE

class Ui_EditorWindow
{
public:
    ZvAction *actionNew;
    ZvAction *actionOpen;
    ZvAction *actionClearRecent;
    ZvAction *actionQuit;
    ZvAction *actionWrap;
    ZvAction *menuRecentAction;
    ZvActionGroup *viewGroup;
    ZvActionGroup *zoomGroup;
    ZvAction *actionZoomIn;
    ZvAction *actionZoomOut;
    ZvActionGroup *highlightGroup;
    ZvAction *actionHighlightNone;
    ZvAction *actionHighlightCode;
    ZvWidget *centralWidget;
    ZvVBoxLayout *mainLayout;
    ZvLineEdit *searchEdit;
    ZvPlainTextEdit *textEdit;
    ZvHBoxLayout *modeLayout;
    ZvRadioButton *insertRadio;
    ZvRadioButton *overwriteRadio;
    ZvPushButton *closeButton;
    ZvMenuBar *menuBar;
    ZvMenu *menuFile;
    ZvMenu *menuRecent;
    ZvMenu *menuView;
    ZvToolBar *mainToolBar;
    ZvStatusBar *statusBar;
    ZvButtonGroup *modeGroup;

    void setupUi(ZvMainWindow *EditorWindow)
    {
        if (EditorWindow->objectName().isEmpty())
            EditorWindow->setObjectName(ZvString::fromUtf8("EditorWindow"));
        EditorWindow->resize(800, 600);
        actionNew = new ZvAction(EditorWindow);
        actionNew->setObjectName(ZvString::fromUtf8("actionNew"));
        ZvIcon icon(ZvIcon::fromTheme(ZvString::fromUtf8("document-new")));
        actionNew->setIcon(icon);
        actionOpen = new ZvAction(EditorWindow);
        actionOpen->setObjectName(ZvString::fromUtf8("actionOpen"));
#if VELA_CONFIG(statustip)
        actionOpen->setStatusTip(ZvString::fromUtf8("open"));
#endif // VELA_CONFIG(statustip)
#if VELA_CONFIG(shortcut)
        actionOpen->setShortcut(ZvString::fromUtf8("Ctrl+O"));
#endif // VELA_CONFIG(shortcut)
        actionClearRecent = new ZvAction(EditorWindow);
        actionClearRecent->setObjectName(ZvString::fromUtf8("actionClearRecent"));
        actionQuit = new ZvAction(EditorWindow);
        actionQuit->setObjectName(ZvString::fromUtf8("actionQuit"));
        actionQuit->setMenuRole(ZvAction::QuitRole);
        actionWrap = new ZvAction(EditorWindow);
        actionWrap->setObjectName(ZvString::fromUtf8("actionWrap"));
        actionWrap->setCheckable(true);
        actionWrap->setChecked(true);
        viewGroup = new ZvActionGroup(EditorWindow);
        viewGroup->setObjectName(ZvString::fromUtf8("viewGroup"));
        zoomGroup = new ZvActionGroup(viewGroup);
        zoomGroup->setObjectName(ZvString::fromUtf8("zoomGroup"));
        actionZoomIn = new ZvAction(zoomGroup);
        actionZoomIn->setObjectName(ZvString::fromUtf8("actionZoomIn"));
        actionZoomOut = new ZvAction(zoomGroup);
        actionZoomOut->setObjectName(ZvString::fromUtf8("actionZoomOut"));
        highlightGroup = new ZvActionGroup(viewGroup);
        highlightGroup->setObjectName(ZvString::fromUtf8("highlightGroup"));
        highlightGroup->setExclusive(true);
        actionHighlightNone = new ZvAction(highlightGroup);
        actionHighlightNone->setObjectName(ZvString::fromUtf8("actionHighlightNone"));
        actionHighlightNone->setCheckable(true);
        actionHighlightCode = new ZvAction(highlightGroup);
        actionHighlightCode->setObjectName(ZvString::fromUtf8("actionHighlightCode"));
        actionHighlightCode->setCheckable(true);
        centralWidget = new ZvWidget(EditorWindow);
        centralWidget->setObjectName(ZvString::fromUtf8("centralWidget"));
        mainLayout = new ZvVBoxLayout(centralWidget);
        mainLayout->setObjectName(ZvString::fromUtf8("mainLayout"));
        searchEdit = new ZvLineEdit(centralWidget);
        searchEdit->setObjectName(ZvString::fromUtf8("searchEdit"));

        mainLayout->addWidget(searchEdit);

        textEdit = new ZvPlainTextEdit(centralWidget);
        textEdit->setObjectName(ZvString::fromUtf8("textEdit"));

        mainLayout->addWidget(textEdit);

        modeLayout = new ZvHBoxLayout();
        modeLayout->setObjectName(ZvString::fromUtf8("modeLayout"));
        insertRadio = new ZvRadioButton(centralWidget);
        modeGroup = new ZvButtonGroup(EditorWindow);
        modeGroup->setObjectName(ZvString::fromUtf8("modeGroup"));
        modeGroup->addButton(insertRadio);
        insertRadio->setObjectName(ZvString::fromUtf8("insertRadio"));

        modeLayout->addWidget(insertRadio);

        overwriteRadio = new ZvRadioButton(centralWidget);
        modeGroup->addButton(overwriteRadio);
        overwriteRadio->setObjectName(ZvString::fromUtf8("overwriteRadio"));

        modeLayout->addWidget(overwriteRadio);

        closeButton = new ZvPushButton(centralWidget);
        closeButton->setObjectName(ZvString::fromUtf8("closeButton"));

        modeLayout->addWidget(closeButton);


        mainLayout->addLayout(modeLayout);

        EditorWindow->setCentralWidget(centralWidget);
        menuBar = new ZvMenuBar(EditorWindow);
        menuBar->setObjectName(ZvString::fromUtf8("menuBar"));
        menuBar->setGeometry(ZvRect(0, 0, 800, 22));
        menuFile = new ZvMenu(menuBar);
        menuFile->setObjectName(ZvString::fromUtf8("menuFile"));
        menuRecent = new ZvMenu(menuFile);
        menuRecent->setObjectName(ZvString::fromUtf8("menuRecent"));
        menuRecentAction = menuRecent->menuAction();
        menuView = new ZvMenu(menuBar);
        menuView->setObjectName(ZvString::fromUtf8("menuView"));
        EditorWindow->setMenuBar(menuBar);
        mainToolBar = new ZvToolBar(EditorWindow);
        mainToolBar->setObjectName(ZvString::fromUtf8("mainToolBar"));
        EditorWindow->addToolBar(Vela::TopToolBarArea, mainToolBar);
        statusBar = new ZvStatusBar(EditorWindow);
        statusBar->setObjectName(ZvString::fromUtf8("statusBar"));
        EditorWindow->setStatusBar(statusBar);
        ZvWidget::setTabOrder(searchEdit, textEdit);
        ZvWidget::setTabOrder(textEdit, insertRadio);
        ZvWidget::setTabOrder(insertRadio, closeButton);

        menuBar->addAction(menuFile->menuAction());
        menuBar->addAction(menuView->menuAction());
        menuFile->addAction(actionNew);
        menuFile->addAction(actionOpen);
        menuFile->addAction(menuRecent->menuAction());
        menuFile->addSeparator();
        menuFile->addAction(actionQuit);
        menuRecent->addAction(actionClearRecent);
        menuView->addAction(actionWrap);
        menuView->addAction(actionZoomIn);
        menuView->addAction(actionZoomOut);
        menuView->addSeparator();
        menuView->addAction(actionHighlightNone);
        menuView->addAction(actionHighlightCode);
        mainToolBar->addAction(actionNew);
        mainToolBar->addAction(actionOpen);
        mainToolBar->addSeparator();
        mainToolBar->addAction(actionZoomIn);

        retranslateUi(EditorWindow);
        ZvObject::connect(actionQuit, SIGNAL(triggered()), EditorWindow, SLOT(close()));
        ZvObject::connect(closeButton, SIGNAL(clicked()), EditorWindow, SLOT(close()));
        ZvObject::connect(actionWrap, SIGNAL(toggled(bool)), textEdit, SLOT(setEnabled(bool)));
        ZvObject::connect(modeGroup, SIGNAL(idClicked(int)), searchEdit, SLOT(clear()));

        ZvMetaObject::connectSlotsByName(EditorWindow);
    } // setupUi

    void retranslateUi(ZvMainWindow *EditorWindow)
    {
        EditorWindow->setWindowTitle(ZvCoreApplication::translate("EditorWindow", "Editor", nullptr));
        actionNew->setText(ZvCoreApplication::translate("EditorWindow", "&New", nullptr));
#if VELA_CONFIG(shortcut)
        actionNew->setShortcut(ZvCoreApplication::translate("EditorWindow", "Ctrl+N", nullptr));
#endif // VELA_CONFIG(shortcut)
        actionOpen->setText(ZvCoreApplication::translate("EditorWindow", "&Open...", nullptr));
        actionClearRecent->setText(ZvCoreApplication::translate("EditorWindow", "Clear", nullptr));
        actionQuit->setText(ZvCoreApplication::translate("EditorWindow", "&Quit", nullptr));
        actionWrap->setText(ZvCoreApplication::translate("EditorWindow", "Wrap lines", nullptr));
        actionZoomIn->setText(ZvCoreApplication::translate("EditorWindow", "Zoom in", nullptr));
        actionZoomOut->setText(ZvCoreApplication::translate("EditorWindow", "Zoom out", nullptr));
        actionHighlightNone->setText(ZvCoreApplication::translate("EditorWindow", "Plain", nullptr));
        actionHighlightCode->setText(ZvCoreApplication::translate("EditorWindow", "Code", nullptr));
        searchEdit->setPlaceholderText(ZvCoreApplication::translate("EditorWindow", "Search", nullptr));
        insertRadio->setText(ZvCoreApplication::translate("EditorWindow", "Insert", nullptr));
        overwriteRadio->setText(ZvCoreApplication::translate("EditorWindow", "Overwrite", nullptr));
        closeButton->setText(ZvCoreApplication::translate("EditorWindow", "Close", nullptr));
        menuFile->setTitle(ZvCoreApplication::translate("EditorWindow", "&File", nullptr));
        menuRecent->setTitle(ZvCoreApplication::translate("EditorWindow", "Open &Recent", nullptr));
        menuView->setTitle(ZvCoreApplication::translate("EditorWindow", "&View", nullptr));
        mainToolBar->setWindowTitle(ZvCoreApplication::translate("EditorWindow", "Main", nullptr));
    } // retranslateUi

};

namespace Ui {
    class EditorWindow: public Ui_EditorWindow {};
} // namespace Ui

VELA_END_NAMESPACE

#endif // UI_EDITOR_H
