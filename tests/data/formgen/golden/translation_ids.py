# -*- coding: utf-8 -*-

################################################################################
## Form generated from reading UI file 'translation_ids.ui'
##
## Created by: Vela User Interface Compiler version 5.15.8
##
## WARNING! All changes made in this file will be lost when recompiling UI file!
################################################################################

from PyStrand2.VelaCore import *  # type: ignore
from PyStrand2.VelaGui import *  # type: ignore
from PyStrand2.VelaWidgets import *  # type: ignore

class Ui_GreetingIds(object):
    def setupUi(self, Greeting):
        if not Greeting.objectName():
            Greeting.setObjectName(u"Greeting")
        self.layout = ZvVBoxLayout(Greeting)
        self.layout.setObjectName(u"layout")
        self.helloLabel = ZvLabel(Greeting)
        self.helloLabel.setObjectName(u"helloLabel")
        self.helloLabel.setAccessibleName(u"hello")

        self.layout.addWidget(self.helloLabel)

        self.moodCombo = ZvComboBox(Greeting)
        self.moodCombo.addItem("")
        self.moodCombo.addItem(u"--")
        self.moodCombo.setObjectName(u"moodCombo")

        self.layout.addWidget(self.moodCombo)

        self.phrases = ZvListWidget(Greeting)
        ZvListWidgetItem(self.phrases)
        self.phrases.setObjectName(u"phrases")
        self.phrases.setToolTip(u"phrases")

        self.layout.addWidget(self.phrases)


        self.retranslateUi(Greeting)

        ZvMetaObject.connectSlotsByName(Greeting)
    # setupUi

    def retranslateUi(self, Greeting):
        Greeting.setWindowTitle(velaTrId(u""))
        self.helloLabel.setText(velaTrId(u"greeting.hello"))
        self.helloLabel.setToolTip(velaTrId(u"greeting.hello.tip"))
        self.moodCombo.setItemText(0, velaTrId(u"greeting.mood.good"))


        __sortingEnabled = self.phrases.isSortingEnabled()
        self.phrases.setSortingEnabled(False)
        ___zvlistwidgetitem = self.phrases.item(0)
        ___zvlistwidgetitem.setText(velaTrId(u"greeting.hi"));
        self.phrases.setSortingEnabled(__sortingEnabled)

    # retranslateUi

