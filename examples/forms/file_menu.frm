VERSION 1.00
Begin Form Form1
   Caption         =   "Form1"
   ClientHeight    =   3600
   ClientWidth     =   4800
   Begin Tarvik Tarvik1
      Height          =   480
      Left            =   0
      Top             =   0
      Width           =   480
      Menu            =   "file_menu.frx":0000
      MenuAlignment   =   0  'Left
      MouseButton     =   0  'Left Button
      UseClickRegion  =   0
      ClickLeft       =   0
      ClickTop        =   0
      ClickRight      =   0
      ClickBottom     =   0
   End
End
