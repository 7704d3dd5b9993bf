# -*- coding: utf-8 -*-

################################################################################
## Form generated from reading UI file 'containers.ui'
##
## Created by: Vela User Interface Compiler version 5.15.8
##
## WARNING! All changes made in this file will be lost when recompiling UI file!
################################################################################

from PyStrand2.VelaCore import *  # type: ignore
from PyStrand2.VelaGui import *  # type: ignore
from PyStrand2.VelaWidgets import *  # type: ignore

from panelstack import PanelStack

class Ui_SetupWizard(object):
    def setupUi(self, SetupWizard):
        if not SetupWizard.objectName():
            SetupWizard.setObjectName(u"SetupWizard")
        self.introPage = ZvWizardPage()
        self.introPage.setObjectName(u"introPage")
        SetupWizard.setPage(2, self.introPage)
        self.panelsPage = ZvWizardPage()
        self.panelsPage.setObjectName(u"panelsPage")
        self.panelsLayout = ZvVBoxLayout(self.panelsPage)
        self.panelsLayout.setObjectName(u"panelsLayout")
        self.panels = PanelStack(self.panelsPage)
        self.panels.setObjectName(u"panels")
        self.generalPanel = ZvWidget()
        self.generalPanel.setObjectName(u"generalPanel")
        self.generalLayout = ZvFormLayout(self.generalPanel)
        self.generalLayout.setObjectName(u"generalLayout")
        self.nameLabel = ZvLabel(self.generalPanel)
        self.nameLabel.setObjectName(u"nameLabel")

        self.generalLayout.setWidget(0, ZvFormLayout.LabelRole, self.nameLabel)

        self.nameEdit = ZvLineEdit(self.generalPanel)
        self.nameEdit.setObjectName(u"nameEdit")

        self.generalLayout.setWidget(0, ZvFormLayout.FieldRole, self.nameEdit)

        self.panels.addPanel(self.generalPanel)
        self.extraPanel = ZvWidget()
        self.extraPanel.setObjectName(u"extraPanel")
        self.panels.addPanel(self.extraPanel)

        self.panelsLayout.addWidget(self.panels)

        self.helpDock = ZvDockWidget(self.panelsPage)
        self.helpDock.setObjectName(u"helpDock")
        self.helpText = ZvTextBrowser()
        self.helpText.setObjectName(u"helpText")
        self.helpDock.setWidget(self.helpText)

        self.panelsLayout.addWidget(self.helpDock)

        SetupWizard.addPage(self.panelsPage)
        self.finishPage = ZvWizardPage()
        self.finishPage.setObjectName(u"finishPage")
        SetupWizard.addPage(self.finishPage)

        self.retranslateUi(SetupWizard)

        ZvMetaObject.connectSlotsByName(SetupWizard)
    # setupUi

    def retranslateUi(self, SetupWizard):
        SetupWizard.setWindowTitle(ZvCoreApplication.translate("SetupWizard", u"Setup", None))
        self.introPage.setTitle(ZvCoreApplication.translate("SetupWizard", u"Welcome", None))
        self.panelsPage.setTitle(ZvCoreApplication.translate("SetupWizard", u"Panels", None))
        self.nameLabel.setText(ZvCoreApplication.translate("SetupWizard", u"Name", None))
        self.finishPage.setTitle(ZvCoreApplication.translate("SetupWizard", u"Done", None))
    # retranslateUi

