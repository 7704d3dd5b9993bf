# -*- coding: utf-8 -*-

################################################################################
## Form generated from reading UI file 'dialog.ui'
##
## Created by: Vela User Interface Compiler version 5.15.8
##
## WARNING! All changes made in this file will be lost when recompiling UI file!
################################################################################

from PyStrand2.VelaCore import *  # type: ignore
from PyStrand2.VelaGui import *  # type: ignore
from PyStrand2.VelaWidgets import *  # type: ignore

class Ui_Dialog(object):
    def setupUi(self, Dialog):

        self.retranslateUi(Dialog)

        ZvMetaObject.connectSlotsByName(Dialog)
    # setupUi

    def retranslateUi(self, Dialog):
        pass
    # retranslateUi

