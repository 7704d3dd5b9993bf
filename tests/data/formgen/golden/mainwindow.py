# -*- coding: utf-8 -*-

################################################################################
## Form generated from reading UI file 'mainwindow.ui'
##
## Created by: Vela User Interface Compiler version 5.15.8
##
## WARNING! All changes made in this file will be lost when recompiling UI file!
################################################################################

from PyStrand2.VelaCore import *  # type: ignore
from PyStrand2.VelaGui import *  # type: ignore
from PyStrand2.VelaWidgets import *  # type: ignore

class Ui_MainWindow(object):
    def setupUi(self, MainWindow):
        if not MainWindow.objectName():
            MainWindow.setObjectName(u"MainWindow")
        icon = ZvIcon()
        iconThemeName = u"app-main"
        if ZvIcon.hasThemeIcon(iconThemeName):
            icon = ZvIcon.fromTheme(iconThemeName)
        else:
            icon.addFile(u"icons/main.png", ZvSize(), ZvIcon.Normal, ZvIcon.Off)
            icon.addFile(u"icons/main-on.png", ZvSize(), ZvIcon.Normal, ZvIcon.On)
            icon.addFile(u"icons/main-off.png", ZvSize(), ZvIcon.Disabled, ZvIcon.Off)
        MainWindow.setWindowIcon(icon)
        MainWindow.setCursor(ZvCursor(Vela.PointingHandCursor))
        MainWindow.setLocale(ZvLocale(ZvLocale.German, ZvLocale.Germany))
        self.centralWidget = ZvWidget(MainWindow)
        self.centralWidget.setObjectName(u"centralWidget")
        self.centralLayout = ZvGridLayout(self.centralWidget)
        self.centralLayout.setObjectName(u"centralLayout")
        self.tabs = ZvTabWidget(self.centralWidget)
        self.tabs.setObjectName(u"tabs")
        self.firstPage = ZvWidget()
        self.firstPage.setObjectName(u"firstPage")
        self.firstLayout = ZvVBoxLayout(self.firstPage)
        self.firstLayout.setObjectName(u"firstLayout")
        self.titleLabel = ZvLabel(self.firstPage)
        self.titleLabel.setObjectName(u"titleLabel")
        font = ZvFont()
        font.setFamily(u"Sans")
        font.setPointSize(12)
        font.setBold(True)
        self.titleLabel.setFont(font)
        sizePolicy = ZvSizePolicy(ZvSizePolicy.Preferred, ZvSizePolicy.Fixed)
        sizePolicy.setHorizontalStretch(1)
        sizePolicy.setVerticalStretch(0)
        sizePolicy.setHeightForWidth(self.titleLabel.sizePolicy().hasHeightForWidth())
        self.titleLabel.setSizePolicy(sizePolicy)
        palette = ZvPalette()
        brush = ZvBrush(ZvColor(10, 20, 30, 255))
        brush.setStyle(Vela.SolidPattern)
        palette.setBrush(ZvPalette.Active, ZvPalette.WindowText, brush)
        palette.setBrush(ZvPalette.Active, ZvPalette.PlaceholderText, brush)
        gradient = ZvLinearGradient(0, 0, 1, 0.5)
        gradient.setSpread(ZvGradient.PadSpread)
        gradient.setCoordinateMode(ZvGradient.ObjectBoundingMode)
        gradient.setColorAt(0, ZvColor(255, 0, 0))
        gradient.setColorAt(1, ZvColor(0, 0, 255, 128))
        brush1 = ZvBrush(gradient)
        palette.setBrush(ZvPalette.Active, ZvPalette.Window, brush1)
        brush2 = ZvBrush(ZvColor(1, 2, 3))
        brush2.setStyle(Vela.Dense4Pattern)
        palette.setBrush(ZvPalette.Active, ZvPalette.Base, brush2)
        brush3 = ZvBrush(ZvColor(10, 20, 30, 0))
        brush3.setStyle(Vela.SolidPattern)
        palette.setBrush(ZvPalette.Disabled, ZvPalette.WindowText, brush3)
        self.titleLabel.setPalette(palette)

        self.firstLayout.addWidget(self.titleLabel)

        self.subtitleLabel = ZvLabel(self.firstPage)
        self.subtitleLabel.setObjectName(u"subtitleLabel")
        self.subtitleLabel.setFont(font)
        self.subtitleLabel.setText(u"fixed")

        self.firstLayout.addWidget(self.subtitleLabel)

        self.noteLabel = ZvLabel(self.firstPage)
        self.noteLabel.setObjectName(u"noteLabel")
        font1 = ZvFont()
        font1.setFamily(u"Sans")
        font1.setPointSize(12)
        self.noteLabel.setFont(font1)
        self.noteLabel.setPixmap(ZvPixmap(u"icons/note.png"))

        self.firstLayout.addWidget(self.noteLabel)

        icon1 = ZvIcon(ZvIcon.fromTheme(u"go-first"))
        self.tabs.addTab(self.firstPage, icon1, "")
        self.secondPage = ZvWidget()
        self.secondPage.setObjectName(u"secondPage")
        self.tabs.addTab(self.secondPage, "")
        self.tabs.setTabText(self.tabs.indexOf(self.secondPage), u"Second")

        self.centralLayout.addWidget(self.tabs, 0, 0, 1, 1)

        self.stack = ZvStackedWidget(self.centralWidget)
        self.stack.setObjectName(u"stack")
        self.stackPage = ZvWidget()
        self.stackPage.setObjectName(u"stackPage")
        self.stack.addWidget(self.stackPage)

        self.centralLayout.addWidget(self.stack, 1, 0, 1, 1)

        self.toolBox = ZvToolBox(self.centralWidget)
        self.toolBox.setObjectName(u"toolBox")
        self.boxPage = ZvWidget()
        self.boxPage.setObjectName(u"boxPage")
        self.toolBox.addItem(self.boxPage, u"Tools")
        self.boxPage2 = ZvWidget()
        self.boxPage2.setObjectName(u"boxPage2")
        self.toolBox.addItem(self.boxPage2, u"Page")

        self.centralLayout.addWidget(self.toolBox, 2, 0, 1, 1)

        self.splitter = ZvSplitter(self.centralWidget)
        self.splitter.setObjectName(u"splitter")
        self.splitter.setOrientation(Vela.Vertical)
        self.tree = ZvTreeWidget(self.splitter)
        self.tree.setObjectName(u"tree")
        self.splitter.addWidget(self.tree)
        self.tree.header().setVisible(False)
        self.tree.header().setDefaultSectionSize(120)
        self.table = ZvTableView(self.splitter)
        self.table.setObjectName(u"table")
        self.splitter.addWidget(self.table)
        self.table.verticalHeader().setVisible(False)
        self.scrollArea = ZvScrollArea(self.splitter)
        self.scrollArea.setObjectName(u"scrollArea")
        self.scrollContents = ZvWidget()
        self.scrollContents.setObjectName(u"scrollContents")
        self.scrollArea.setWidget(self.scrollContents)
        self.splitter.addWidget(self.scrollArea)

        self.centralLayout.addWidget(self.splitter, 3, 0, 1, 1)

        self.mdiArea = ZvMdiArea(self.centralWidget)
        self.mdiArea.setObjectName(u"mdiArea")
        self.subWindow = ZvWidget()
        self.subWindow.setObjectName(u"subWindow")
        self.mdiArea.addSubWindow(self.subWindow)

        self.centralLayout.addWidget(self.mdiArea, 4, 0, 1, 1)

        MainWindow.setCentralWidget(self.centralWidget)
        self.menuBar = ZvMenuBar(MainWindow)
        self.menuBar.setObjectName(u"menuBar")
        self.menuFile = ZvMenu(self.menuBar)
        self.menuFile.setObjectName(u"menuFile")
        MainWindow.setMenuBar(self.menuBar)
        self.mainToolBar = ZvToolBar(MainWindow)
        self.mainToolBar.setObjectName(u"mainToolBar")
        MainWindow.addToolBar(Vela.TopToolBarArea, self.mainToolBar)
        MainWindow.insertToolBarBreak(self.mainToolBar)
        self.sideToolBar = ZvToolBar(MainWindow)
        self.sideToolBar.setObjectName(u"sideToolBar")
        MainWindow.addToolBar(Vela.LeftToolBarArea, self.sideToolBar)
        self.dock = ZvDockWidget(MainWindow)
        self.dock.setObjectName(u"dock")
        self.dockContents = ZvWidget()
        self.dockContents.setObjectName(u"dockContents")
        self.dock.setWidget(self.dockContents)
        MainWindow.addDockWidget(Vela.RightDockWidgetArea, self.dock)
        self.statusBar = ZvStatusBar(MainWindow)
        self.statusBar.setObjectName(u"statusBar")
        MainWindow.setStatusBar(self.statusBar)
        self.statusBar.raise_()

        self.retranslateUi(MainWindow)

        self.tabs.setCurrentIndex(0)
        self.toolBox.layout().setSpacing(3)


        ZvMetaObject.connectSlotsByName(MainWindow)
    # setupUi

    def retranslateUi(self, MainWindow):
        self.tabs.setTabText(self.tabs.indexOf(self.firstPage), ZvCoreApplication.translate("MainWindow", u"First", None))
        self.tabs.setTabToolTip(self.tabs.indexOf(self.firstPage), ZvCoreApplication.translate("MainWindow", u"The first page", None))
        self.tabs.setTabWhatsThis(self.tabs.indexOf(self.secondPage), ZvCoreApplication.translate("MainWindow", u"More", None))
        self.toolBox.setItemText(self.toolBox.indexOf(self.boxPage), ZvCoreApplication.translate("MainWindow", u"Tools", None))
        self.toolBox.setItemText(self.toolBox.indexOf(self.boxPage2), ZvCoreApplication.translate("MainWindow", u"Page", None))
        self.menuFile.setTitle(ZvCoreApplication.translate("MainWindow", u"&File", None))
        pass
    # retranslateUi

