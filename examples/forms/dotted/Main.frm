VERSION 5.00
Object = "{BDC217C8-ED16-11CD-956C-0000C04E4C0A}#1.1#0"; "TABCTL32.OCX"
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Begin VB.Form Main 
   BorderStyle     =   1  'Fixed Single
   Caption         =   "ÉÅÉCÉì Main"
   ClientHeight    =   5415
   ClientLeft      =   45
   ClientTop       =   330
   ClientWidth     =   7320
   BeginProperty Font 
      Name            =   "MS Sans Serif"
      Size            =   8.25
      Charset         =   0
      Weight          =   400
      Underline       =   0   'False
      Italic          =   0   'False
      Strikethrough   =   0   'False
   EndProperty
   Icon            =   "MAIN.frx":0000
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   ScaleHeight     =   5415
   ScaleWidth      =   7320
   StartUpPosition =   2  'CenterScreen
   Begin TabDlg.SSTab SSTab1 
      Height          =   3855
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   5055
      _ExtentX        =   8916
      _ExtentY        =   6800
      _Version        =   393216
      Tabs            =   2
      TabCaption(0)   =   "Orders"
      TabPicture(0)   =   "MAIN.frx":0442
      Tab(0).ControlEnabled=   -1  'True
      Tab(0).Control(0)=   "Frame1"
      Tab(0).ControlCount=   1
      TabCaption(1)   =   "Notes"
      TabPicture(1)   =   "MAIN.frx":045E
      Tab(1).ControlEnabled=   0   'False
      Tab(1).Control(0)=   "Text1"
      Tab(1).ControlCount=   1
      Begin VB.TextBox Text1 
         Height          =   1215
         Left            =   -74760
         MultiLine       =   -1  'True
         TabIndex        =   3
         Text            =   $"MAIN.frx":047A
         Top             =   600
         Width           =   4455
      End
      Begin VB.Frame Frame1 
         Caption         =   "Frame1"
         Height          =   2655
         Left            =   240
         TabIndex        =   1
         Top             =   480
         Width           =   4575
         Begin VB.PictureBox Picture1 
            BackColor       =   &H80000005&
            BeginProperty Font 
               Name            =   "Arial"
               Size            =   22.5
               Charset         =   0
               Weight          =   700
               Underline       =   0   'False
               Italic          =   -1  'True
               Strikethrough   =   0   'False
            EndProperty
            ForeColor       =   QBColor(4)
            Height          =   1815
            Left            =   240
            Picture         =   "MAIN.frx":04A8
            ScaleHeight     =   1755
            ScaleWidth      =   3915
            TabIndex        =   2
            Top             =   360
            Width           =   3975
            Begin Tarvik.Tarvik Popup 
               Height          =   480
               Index           =   2
               Left            =   240
               Menu            =   "MAIN.frx":06B0
               Top             =   240
               Width           =   480
            End
            Begin Tarvik.Tarvik Popup 
               Height          =   480
               Index           =   0
               Left            =   840
               Menu            =   "MAIN.frx":077A
               MouseButton     =   1  'Right Button
               Top             =   240
               Width           =   480
            End
         End
      End
   End
   Begin VB.CommandButton cmdOK 
      Caption         =   "OK"
      Default         =   -1  'True
      Height          =   375
      Left            =   5400
      TabIndex        =   4
      Top             =   240
      Width           =   1695
   End
   Begin MSComctlLib.StatusBar StatusBar1 
      Align           =   2  'Align Bottom
      Height          =   375
      Left            =   0
      TabIndex        =   5
      Top             =   5040
      Width           =   7320
      _ExtentX        =   12912
      _ExtentY        =   661
      _Version        =   393216
      BeginProperty Panels {8E3867A5-8586-11D1-B16A-00C0F0283628} 
         NumPanels       =   2
         BeginProperty Panel1 {8E3867AB-8586-11D1-B16A-00C0F0283628} 
            Text            =   "Ready"
            TextSave        =   "Ready"
         EndProperty
         BeginProperty Panel2 {8E3867AB-8586-11D1-B16A-00C0F0283628} 
            Style           =   6
            TextSave        =   "02.01.2027"
         EndProperty
      EndProperty
   End
   Begin Tarvik.Tarvik Tarvik1 
      Left            =   5400
      Menu            =   "MAIN.frx":0908
      MenuAlignment   =   1  'Right
      Top             =   4320
   End
   Begin VB.Menu mnuFile 
      Caption         =   "&File"
      Begin VB.Menu mnuOpen 
         Caption         =   "&Open..."
         Shortcut        =   ^O
      End
      Begin VB.Menu mnuSaveAs 
         Caption         =   "Save &As"
         Enabled         =   0   'False
         Shortcut        =   {F12}
      End
      Begin VB.Menu mnuBar 
         Caption         =   "-"
      End
      Begin VB.Menu mnuView 
         Caption         =   "&View"
         Begin VB.Menu mnuViewToolbar 
            Caption         =   "&Toolbar"
            Checked         =   -1  'True
         End
         Begin VB.Menu mnuViewZoom 
            Caption         =   "&Zoom"
            Begin VB.Menu mnuZoom 
               Caption         =   "100%"
               Index           =   0
            End
            Begin VB.Menu mnuZoom 
               Caption         =   "200%"
               Index           =   1
               Visible         =   0   'False
            End
         End
      End
   End
End
Attribute VB_Name = "Main"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub mnuOpen_Click()
    ' Gr¸ﬂe, in the code's own bytes
    Popup(0).Action = 1
End Sub
