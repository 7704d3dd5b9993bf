# -*- coding: utf-8 -*-

# Settings page of the application */ with a comment end

################################################################################
## Form generated from reading UI file 'namespaced.ui'
##
## Created by: Vela User Interface Compiler version 5.15.8
##
## WARNING! All changes made in this file will be lost when recompiling UI file!
################################################################################

from PyStrand2.VelaCore import *  # type: ignore
from PyStrand2.VelaGui import *  # type: ignore
from PyStrand2.VelaWidgets import *  # type: ignore

class Ui_app_pages_Settings(object):
    def setupUi(self, Settings):

        self.retranslateUi(Settings)

        ZvMetaObject.connectSlotsByName(Settings)
    # setupUi

    def retranslateUi(self, Settings):
        pass
    # retranslateUi

