# -*- coding: utf-8 -*-

################################################################################
## Form generated from reading UI file 'database.ui'
##
## Created by: Vela User Interface Compiler version 5.15.8
##
## WARNING! All changes made in this file will be lost when recompiling UI file!
################################################################################

from PyStrand2.VelaCore import *  # type: ignore
from PyStrand2.VelaGui import *  # type: ignore
from PyStrand2.VelaWidgets import *  # type: ignore

import icons_rc

class Ui_Records(object):
    def setupUi(self, Records):
        salesConnection = ZvSqlDatabase.database(u"sales")
        if not Records.objectName():
            Records.setObjectName(u"Records")
        self.defaults = ZvTableView(Records)
        self.defaults.setObjectName(u"defaults")
        self.orders = ZvTableView(Records)
        self.orders.setObjectName(u"orders")

        self.retranslateUi(Records)
    # setupUi

    def retranslateUi(self, Records):
        pass
    # retranslateUi

