# -*- coding: utf-8 -*-

################################################################################
## Form generated from reading UI file 'customwidgets.ui'
##
## Created by: Vela User Interface Compiler version 5.15.8
##
## WARNING! All changes made in this file will be lost when recompiling UI file!
################################################################################

from PyStrand2.VelaCore import *  # type: ignore
from PyStrand2.VelaGui import *  # type: ignore
from PyStrand2.VelaWidgets import *  # type: ignore

from colourwell import ColourWell
from widgets.fancy import FancyView
import Plain
from mylabel import ZvLabel
from PyStrand2.VelaExtras import ToolPanel


class Ui_Custom(object):
    def setupUi(self, Custom):

        self.retranslateUi(Custom)

        ZvMetaObject.connectSlotsByName(Custom)
    # setupUi

    def retranslateUi(self, Custom):
        pass
    # retranslateUi

