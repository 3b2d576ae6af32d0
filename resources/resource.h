// Identifiers of the program's resources, controls and commands. Shared by the resource
// script and the code; system-menu items carry their command times 16.
#pragma once

// Resources
#define IDI_MAIN 1
#define IDR_MAINMENU 500
#define IDD_EXPANDED 1000
#define IDD_ABOUT 1001
#define IDD_LARGE 1002
#define IDD_SMALL 1003
#define IDD_MEDIUM 1004

// Controls (IDOK 1 is the "Auto-Detect Type..." button and the About box's "OK")
#define ID_ABOUT_BUTTON 6
#define IDC_FRAME 101
#define IDC_ABOUT_WEBSITE 103
#define IDC_ABOUT_PROGRAMMER 104
#define IDC_ABOUT_BUILD 105
#define IDC_ABOUT_VERSION 106
#define IDC_ABOUT_INFO 107
#define IDC_CHECK_HEADER 108
#define IDC_CHECK_TOPMOST 109
#define IDC_CHECK_FORMAT 110
#define IDC_GROUP_FIELDS 111
#define IDC_HINT 112
#define IDC_CHECK_PCLEFT 113
#define IDC_RADIO_LOROM 150 // radio button 150 + n belongs to RomType n
#define IDC_RADIO_LOROM_UPPER 151
#define IDC_RADIO_HIROM 152
#define IDC_RADIO_EXLOROM 153
#define IDC_RADIO_EXHIROM 154
#define IDC_RADIO_RAM 155
#define IDC_RADIO_VRAM 156
#define IDC_ABOUT_BLANK 157
#define IDC_EDIT_LEFT 201
#define IDC_EDIT_RIGHT 202
#define IDC_ARROW_TEXT 303
#define IDC_LABEL_LEFT 304
#define IDC_LABEL_RIGHT 305

// Commands
#define ID_LAYOUT_SMALL 16
#define ID_LAYOUT_MEDIUM 17
#define ID_LAYOUT_LARGE 18
#define ID_LAYOUT_EXPANDED 19
#define ID_ROM_LOROM 2000
#define ID_ROM_LOROM_UPPER 2001
#define ID_ROM_HIROM 2002
#define ID_ROM_RAM 2004
#define ID_ROM_VRAM 2005
#define ID_ROM_HEADER 2006
#define ID_ROM_AUTODETECT 2007
#define ID_ROM_EXIT 2008
#define ID_OPTIONS_TOPMOST 2009
#define ID_OPTIONS_FORMAT 2010
#define ID_HELP_ABOUT 2011
#define ID_OPTIONS_PCLEFT 2012
#define ID_ROM_EXHIROM 2013
#define ID_ROM_EXLOROM 2014

#define SYSMENU_ITEM(command) ((command)*16)
