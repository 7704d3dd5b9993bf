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
        if not Settings.objectName():
            Settings.setObjectName(u"Settings")
        self.group = ZvGroupBox(Settings)
        self.group.setObjectName(u"group")
        self.grid = ZvGridLayout(self.group)
        self.grid.setObjectName(u"grid")
        self.check = ZvCheckBox(self.group)
        self.check.setObjectName(u"check")

        self.grid.addWidget(self.check, 0, 0, 1, 1)

        self.line = ZvFrame(self.group)
        self.line.setObjectName(u"line")

        self.grid.addWidget(self.line, 1, 0, 1, 1)

        self.tree = ZvTreeWidget(Settings)
        self.tree.setObjectName(u"tree")

        self.retranslateUi(Settings)

        ZvMetaObject.connectSlotsByName(Settings)
    # setupUi

    def retranslateUi(self, Settings):
        pass
    # retranslateUi

