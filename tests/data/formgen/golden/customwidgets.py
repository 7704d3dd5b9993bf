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
        if not Custom.objectName():
            Custom.setObjectName(u"Custom")
        self.well = ColourWell(Custom)
        self.well.setObjectName(u"well")
        Custom.setCentralWidget(self.well)
        self.fancy = FancyView(Custom)
        self.fancy.setObjectName(u"fancy")
        Custom.setCentralWidget(self.fancy)
        self.plain = Plain(Custom)
        self.plain.setObjectName(u"plain")
        Custom.setCentralWidget(self.plain)
        self.relabel = ZvLabel(Custom)
        self.relabel.setObjectName(u"relabel")
        Custom.setCentralWidget(self.relabel)
        self.panel = ToolPanel(Custom)
        self.panel.setObjectName(u"panel")
        Custom.setCentralWidget(self.panel)

        self.retranslateUi(Custom)

        ZvMetaObject.connectSlotsByName(Custom)
    # setupUi

    def retranslateUi(self, Custom):
        pass
    # retranslateUi

