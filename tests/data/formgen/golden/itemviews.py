# -*- coding: utf-8 -*-

################################################################################
## Form generated from reading UI file 'itemviews.ui'
##
## Created by: Vela User Interface Compiler version 5.15.8
##
## WARNING! All changes made in this file will be lost when recompiling UI file!
################################################################################

from PyStrand2.VelaCore import *  # type: ignore
from PyStrand2.VelaGui import *  # type: ignore
from PyStrand2.VelaWidgets import *  # type: ignore

class Ui_Catalogue(object):
    def setupUi(self, Catalogue):
        if not Catalogue.objectName():
            Catalogue.setObjectName(u"Catalogue")
        self.layout = ZvHBoxLayout(Catalogue)
        self.layout.setObjectName(u"layout")
        self.shelfList = ZvListWidget(Catalogue)
        icon = ZvIcon()
        icon.addFile(u"icons/book.png", ZvSize(), ZvIcon.Normal, ZvIcon.Off)
        __zvlistwidgetitem = ZvListWidgetItem(self.shelfList)
        __zvlistwidgetitem.setCheckState(Vela.Checked);
        __zvlistwidgetitem.setIcon(icon);
        __zvlistwidgetitem.setFlags(Vela.ItemIsSelectable|Vela.ItemIsUserCheckable|Vela.ItemIsEnabled);
        __zvlistwidgetitem1 = ZvListWidgetItem(self.shelfList)
        __zvlistwidgetitem1.setText(u"ISBN");
        __zvlistwidgetitem2 = ZvListWidgetItem(self.shelfList)
        __zvlistwidgetitem2.setToolTip(u"reserved");
        ZvListWidgetItem(self.shelfList)
        brush = ZvBrush(ZvColor(128, 0, 0, 255))
        brush.setStyle(Vela.SolidPattern)
        font = ZvFont()
        font.setItalic(True)
        __zvlistwidgetitem3 = ZvListWidgetItem(self.shelfList)
        __zvlistwidgetitem3.setTextAlignment(Vela.AlignLeading|Vela.AlignVCenter);
        __zvlistwidgetitem3.setFont(font);
        __zvlistwidgetitem3.setBackground(ZvColor(250, 250, 210));
        __zvlistwidgetitem3.setForeground(brush);
        self.shelfList.setObjectName(u"shelfList")
        self.shelfList.setSortingEnabled(True)

        self.layout.addWidget(self.shelfList)

        self.shelfTree = ZvTreeWidget(Catalogue)
        self.shelfTree.headerItem().setText(1, "")
        __zvtreewidgetitem = ZvTreeWidgetItem()
        __zvtreewidgetitem.setText(2, u"Year");
        self.shelfTree.setHeaderItem(__zvtreewidgetitem)
        __zvtreewidgetitem1 = ZvTreeWidgetItem(self.shelfTree)
        __zvtreewidgetitem2 = ZvTreeWidgetItem(__zvtreewidgetitem1)
        __zvtreewidgetitem3 = ZvTreeWidgetItem(__zvtreewidgetitem2)
        __zvtreewidgetitem3.setFlags(Vela.ItemIsSelectable|Vela.ItemIsEnabled);
        __zvtreewidgetitem3.setText(2, u"1886");
        __zvtreewidgetitem3.setText(0, u"Kidnapped");
        ZvTreeWidgetItem(__zvtreewidgetitem1)
        __zvtreewidgetitem4 = ZvTreeWidgetItem(__zvtreewidgetitem1)
        __zvtreewidgetitem4.setText(0, u"Westerns");
        __zvtreewidgetitem5 = ZvTreeWidgetItem(self.shelfTree)
        __zvtreewidgetitem5.setCheckState(0, Vela.Unchecked);
        self.shelfTree.setObjectName(u"shelfTree")
        self.shelfTree.setSortingEnabled(True)

        self.layout.addWidget(self.shelfTree)

        self.loanTable = ZvTableWidget(Catalogue)
        if (self.loanTable.columnCount() < 3):
            self.loanTable.setColumnCount(3)
        __zvtablewidgetitem = ZvTableWidgetItem()
        self.loanTable.setHorizontalHeaderItem(0, __zvtablewidgetitem)
        __zvtablewidgetitem1 = ZvTableWidgetItem()
        __zvtablewidgetitem1.setText(u"Due");
        __zvtablewidgetitem1.setTextAlignment(Vela.AlignCenter);
        self.loanTable.setHorizontalHeaderItem(2, __zvtablewidgetitem1)
        if (self.loanTable.rowCount() < 2):
            self.loanTable.setRowCount(2)
        __zvtablewidgetitem2 = ZvTableWidgetItem()
        self.loanTable.setVerticalHeaderItem(0, __zvtablewidgetitem2)
        __zvtablewidgetitem3 = ZvTableWidgetItem()
        self.loanTable.setVerticalHeaderItem(1, __zvtablewidgetitem3)
        __zvtablewidgetitem4 = ZvTableWidgetItem()
        self.loanTable.setItem(0, 0, __zvtablewidgetitem4)
        __zvtablewidgetitem5 = ZvTableWidgetItem()
        __zvtablewidgetitem5.setText(u"2026-01-10");
        __zvtablewidgetitem5.setFlags(Vela.ItemIsEnabled);
        self.loanTable.setItem(0, 2, __zvtablewidgetitem5)
        __zvtablewidgetitem6 = ZvTableWidgetItem()
        __zvtablewidgetitem6.setCheckState(Vela.PartiallyChecked);
        self.loanTable.setItem(1, 1, __zvtablewidgetitem6)
        self.loanTable.setObjectName(u"loanTable")

        self.layout.addWidget(self.loanTable)


        self.retranslateUi(Catalogue)

        ZvMetaObject.connectSlotsByName(Catalogue)
    # setupUi

    def retranslateUi(self, Catalogue):

        __sortingEnabled = self.shelfList.isSortingEnabled()
        self.shelfList.setSortingEnabled(False)
        ___zvlistwidgetitem = self.shelfList.item(0)
        ___zvlistwidgetitem.setText(ZvCoreApplication.translate("Catalogue", u"Novels", None));
        ___zvlistwidgetitem1 = self.shelfList.item(1)
        ___zvlistwidgetitem1.setToolTip(ZvCoreApplication.translate("Catalogue", u"Numbers only", None));
        ___zvlistwidgetitem2 = self.shelfList.item(4)
        ___zvlistwidgetitem2.setText(ZvCoreApplication.translate("Catalogue", u"Poetry", None));
        self.shelfList.setSortingEnabled(__sortingEnabled)

        ___zvtreewidgetitem = self.shelfTree.headerItem()
        ___zvtreewidgetitem.setText(0, ZvCoreApplication.translate("Catalogue", u"Title", None));
        ___zvtreewidgetitem.setToolTip(2, ZvCoreApplication.translate("Catalogue", u"Year of print", None));

        __sortingEnabled1 = self.shelfTree.isSortingEnabled()
        self.shelfTree.setSortingEnabled(False)
        ___zvtreewidgetitem1 = self.shelfTree.topLevelItem(0)
        ___zvtreewidgetitem1.setText(1, ZvCoreApplication.translate("Catalogue", u"shelf A", None));
        ___zvtreewidgetitem1.setText(0, ZvCoreApplication.translate("Catalogue", u"Fiction", None));
        ___zvtreewidgetitem1.setStatusTip(1, ZvCoreApplication.translate("Catalogue", u"The A shelves", None));
        ___zvtreewidgetitem2 = ___zvtreewidgetitem1.child(0)
        ___zvtreewidgetitem2.setText(0, ZvCoreApplication.translate("Catalogue", u"Adventure", None));
        ___zvtreewidgetitem3 = self.shelfTree.topLevelItem(1)
        ___zvtreewidgetitem3.setText(0, ZvCoreApplication.translate("Catalogue", u"Reference", None));
        self.shelfTree.setSortingEnabled(__sortingEnabled1)

        ___zvtablewidgetitem = self.loanTable.horizontalHeaderItem(0)
        ___zvtablewidgetitem.setText(ZvCoreApplication.translate("Catalogue", u"Reader", None));
        ___zvtablewidgetitem1 = self.loanTable.verticalHeaderItem(0)
        ___zvtablewidgetitem1.setText(ZvCoreApplication.translate("Catalogue", u"First", None));
        ___zvtablewidgetitem2 = self.loanTable.verticalHeaderItem(1)
        ___zvtablewidgetitem2.setText(ZvCoreApplication.translate("Catalogue", u"Second", None));

        __sortingEnabled2 = self.loanTable.isSortingEnabled()
        self.loanTable.setSortingEnabled(False)
        ___zvtablewidgetitem3 = self.loanTable.item(0, 0)
        ___zvtablewidgetitem3.setText(ZvCoreApplication.translate("Catalogue", u"Ann", None));
        ___zvtablewidgetitem3.setToolTip(ZvCoreApplication.translate("Catalogue", u"Member since 1999", None));
        self.loanTable.setSortingEnabled(__sortingEnabled2)

        pass
    # retranslateUi

