# -*- coding: utf-8 -*-

################################################################################
## Form generated from reading UI file 'editor.ui'
##
## Created by: Vela User Interface Compiler version 5.15.8
##
## WARNING! All changes made in this file will be lost when recompiling UI file!
################################################################################

from PyStrand2.VelaCore import *  # type: ignore
from PyStrand2.VelaGui import *  # type: ignore
from PyStrand2.VelaWidgets import *  # type: ignore

class Ui_EditorWindow(object):
    def setupUi(self, EditorWindow):
        if not EditorWindow.objectName():
            EditorWindow.setObjectName(u"EditorWindow")
        EditorWindow.resize(800, 600)
        self.actionNew = ZvAction(EditorWindow)
        self.actionNew.setObjectName(u"actionNew")
        icon = ZvIcon(ZvIcon.fromTheme(u"document-new"))
        self.actionNew.setIcon(icon)
        self.actionOpen = ZvAction(EditorWindow)
        self.actionOpen.setObjectName(u"actionOpen")
        self.actionOpen.setStatusTip(u"open")
        self.actionOpen.setShortcut(u"Ctrl+O")
        self.actionClearRecent = ZvAction(EditorWindow)
        self.actionClearRecent.setObjectName(u"actionClearRecent")
        self.actionQuit = ZvAction(EditorWindow)
        self.actionQuit.setObjectName(u"actionQuit")
        self.actionQuit.setMenuRole(ZvAction.QuitRole)
        self.actionWrap = ZvAction(EditorWindow)
        self.actionWrap.setObjectName(u"actionWrap")
        self.actionWrap.setCheckable(True)
        self.actionWrap.setChecked(True)
        self.viewGroup = ZvActionGroup(EditorWindow)
        self.viewGroup.setObjectName(u"viewGroup")
        self.zoomGroup = ZvActionGroup(self.viewGroup)
        self.zoomGroup.setObjectName(u"zoomGroup")
        self.actionZoomIn = ZvAction(self.zoomGroup)
        self.actionZoomIn.setObjectName(u"actionZoomIn")
        self.actionZoomOut = ZvAction(self.zoomGroup)
        self.actionZoomOut.setObjectName(u"actionZoomOut")
        self.highlightGroup = ZvActionGroup(self.viewGroup)
        self.highlightGroup.setObjectName(u"highlightGroup")
        self.highlightGroup.setExclusive(True)
        self.actionHighlightNone = ZvAction(self.highlightGroup)
        self.actionHighlightNone.setObjectName(u"actionHighlightNone")
        self.actionHighlightNone.setCheckable(True)
        self.actionHighlightCode = ZvAction(self.highlightGroup)
        self.actionHighlightCode.setObjectName(u"actionHighlightCode")
        self.actionHighlightCode.setCheckable(True)
        self.centralWidget = ZvWidget(EditorWindow)
        self.centralWidget.setObjectName(u"centralWidget")
        self.mainLayout = ZvVBoxLayout(self.centralWidget)
        self.mainLayout.setObjectName(u"mainLayout")
        self.searchEdit = ZvLineEdit(self.centralWidget)
        self.searchEdit.setObjectName(u"searchEdit")

        self.mainLayout.addWidget(self.searchEdit)

        self.textEdit = ZvPlainTextEdit(self.centralWidget)
        self.textEdit.setObjectName(u"textEdit")

        self.mainLayout.addWidget(self.textEdit)

        self.modeLayout = ZvHBoxLayout()
        self.modeLayout.setObjectName(u"modeLayout")
        self.insertRadio = ZvRadioButton(self.centralWidget)
        self.modeGroup = ZvButtonGroup(EditorWindow)
        self.modeGroup.setObjectName(u"modeGroup")
        self.modeGroup.addButton(self.insertRadio)
        self.insertRadio.setObjectName(u"insertRadio")

        self.modeLayout.addWidget(self.insertRadio)

        self.overwriteRadio = ZvRadioButton(self.centralWidget)
        self.modeGroup.addButton(self.overwriteRadio)
        self.overwriteRadio.setObjectName(u"overwriteRadio")

        self.modeLayout.addWidget(self.overwriteRadio)

        self.closeButton = ZvPushButton(self.centralWidget)
        self.closeButton.setObjectName(u"closeButton")

        self.modeLayout.addWidget(self.closeButton)


        self.mainLayout.addLayout(self.modeLayout)

        EditorWindow.setCentralWidget(self.centralWidget)
        self.menuBar = ZvMenuBar(EditorWindow)
        self.menuBar.setObjectName(u"menuBar")
        self.menuBar.setGeometry(ZvRect(0, 0, 800, 22))
        self.menuFile = ZvMenu(self.menuBar)
        self.menuFile.setObjectName(u"menuFile")
        self.menuRecent = ZvMenu(self.menuFile)
        self.menuRecent.setObjectName(u"menuRecent")
        self.menuRecentAction = self.menuRecent.menuAction()
        self.menuView = ZvMenu(self.menuBar)
        self.menuView.setObjectName(u"menuView")
        EditorWindow.setMenuBar(self.menuBar)
        self.mainToolBar = ZvToolBar(EditorWindow)
        self.mainToolBar.setObjectName(u"mainToolBar")
        EditorWindow.addToolBar(Vela.TopToolBarArea, self.mainToolBar)
        self.statusBar = ZvStatusBar(EditorWindow)
        self.statusBar.setObjectName(u"statusBar")
        EditorWindow.setStatusBar(self.statusBar)
        ZvWidget.setTabOrder(self.searchEdit, self.textEdit)
        ZvWidget.setTabOrder(self.textEdit, self.insertRadio)
        ZvWidget.setTabOrder(self.insertRadio, self.closeButton)

        self.menuBar.addAction(self.menuFile.menuAction())
        self.menuBar.addAction(self.menuView.menuAction())
        self.menuFile.addAction(self.actionNew)
        self.menuFile.addAction(self.actionOpen)
        self.menuFile.addAction(self.menuRecent.menuAction())
        self.menuFile.addSeparator()
        self.menuFile.addAction(self.actionQuit)
        self.menuRecent.addAction(self.actionClearRecent)
        self.menuView.addAction(self.actionWrap)
        self.menuView.addAction(self.actionZoomIn)
        self.menuView.addAction(self.actionZoomOut)
        self.menuView.addSeparator()
        self.menuView.addAction(self.actionHighlightNone)
        self.menuView.addAction(self.actionHighlightCode)
        self.mainToolBar.addAction(self.actionNew)
        self.mainToolBar.addAction(self.actionOpen)
        self.mainToolBar.addSeparator()
        self.mainToolBar.addAction(self.actionZoomIn)

        self.retranslateUi(EditorWindow)
        self.actionQuit.triggered.connect(EditorWindow.close)
        self.closeButton.clicked.connect(EditorWindow.close)
        self.actionWrap.toggled.connect(self.textEdit.setEnabled)
        self.modeGroup.idClicked.connect(self.searchEdit.clear)

        ZvMetaObject.connectSlotsByName(EditorWindow)
    # setupUi

    def retranslateUi(self, EditorWindow):
        EditorWindow.setWindowTitle(ZvCoreApplication.translate("EditorWindow", u"Editor", None))
        self.actionNew.setText(ZvCoreApplication.translate("EditorWindow", u"&New", None))
        self.actionNew.setShortcut(ZvCoreApplication.translate("EditorWindow", u"Ctrl+N", None))
        self.actionOpen.setText(ZvCoreApplication.translate("EditorWindow", u"&Open...", None))
        self.actionClearRecent.setText(ZvCoreApplication.translate("EditorWindow", u"Clear", None))
        self.actionQuit.setText(ZvCoreApplication.translate("EditorWindow", u"&Quit", None))
        self.actionWrap.setText(ZvCoreApplication.translate("EditorWindow", u"Wrap lines", None))
        self.actionZoomIn.setText(ZvCoreApplication.translate("EditorWindow", u"Zoom in", None))
        self.actionZoomOut.setText(ZvCoreApplication.translate("EditorWindow", u"Zoom out", None))
        self.actionHighlightNone.setText(ZvCoreApplication.translate("EditorWindow", u"Plain", None))
        self.actionHighlightCode.setText(ZvCoreApplication.translate("EditorWindow", u"Code", None))
        self.searchEdit.setPlaceholderText(ZvCoreApplication.translate("EditorWindow", u"Search", None))
        self.insertRadio.setText(ZvCoreApplication.translate("EditorWindow", u"Insert", None))
        self.overwriteRadio.setText(ZvCoreApplication.translate("EditorWindow", u"Overwrite", None))
        self.closeButton.setText(ZvCoreApplication.translate("EditorWindow", u"Close", None))
        self.menuFile.setTitle(ZvCoreApplication.translate("EditorWindow", u"&File", None))
        self.menuRecent.setTitle(ZvCoreApplication.translate("EditorWindow", u"Open &Recent", None))
        self.menuView.setTitle(ZvCoreApplication.translate("EditorWindow", u"&View", None))
        self.mainToolBar.setWindowTitle(ZvCoreApplication.translate("EditorWindow", u"Main", None))
    # retranslateUi

