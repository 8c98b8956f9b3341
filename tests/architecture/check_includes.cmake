# Checks every #include "folder/..." of the source folders against the layers:
#   1 database  2 core  3 frameworks, printing  4 subsystem folders  5 apps
# A file may include its own folder and the layers before its own; frameworks may include
# printing (one layer, printing is linked first). Subsystem folders never include each
# other, except for the pairs listed in ALLOWED. Run: cmake -DSOURCE_DIR=<tree> -P <this>.
cmake_minimum_required(VERSION 3.25)
set(RANK_database 1)
# The GSM modem layer stands alone (Qt Core and SerialPort); only the texting files of the
# reminders may use it, as only the back office links it.
set(RANK_sms 1)
set(RANK_core 2)
set(RANK_frameworks 3)
set(RANK_printing 3)
foreach(sub mainwindow masterdata members purchasing sales frontcounter repair stock billqueries statistics accounts reminders admin)
  set(RANK_${sub} 4)
endforeach()
set(RANK_apps 5)

# "<file relative to the tree> <folder it may include>": known exceptions.
set(ALLOWED
  # The member selector maintains members through the member list and dialog.
  "masterdata/selection/TfrmSelClient.cpp members"
  # The stocktaking bill fills its lines by the stock selector's rule and serves it; the
  # stock views carry the goods category tree and take a goods item from the goods selector.
  "stock/StockKinds.cpp masterdata"
  "stock/TfrmStockCheckMain.h masterdata"
  "stock/TfrmStockCheckMain.cpp masterdata"
  "stock/StockGoodsView.h masterdata"
  "stock/StockGoodsView.cpp masterdata"
  "stock/TfrmStockList.h masterdata"
  "stock/TfrmStockList.cpp masterdata"
  "stock/TfrmStockMoney.cpp masterdata"
  # The front counter takes a member from the member selector and opens the member
  # subsystem's password, top-up and count-card windows.
  "frontcounter/TfrmPosMain.h masterdata"
  "frontcounter/TfrmPosMain.cpp masterdata"
  "frontcounter/TfrmPosMain.cpp members"
  "frontcounter/TfrmPosSellMain.cpp members"
  "frontcounter/DemoFrontCounter.cpp members"
  # The dispatch editor takes workers from the employee selector, the workshop bills
  # charge lines from the charge selector.
  "repair/TfrmServiceSend.h masterdata"
  "repair/TfrmRepairBill.h masterdata")

set(faults "")
foreach(folder database sms core frameworks printing mainwindow masterdata members purchasing sales frontcounter billqueries statistics
               repair stock accounts reminders admin apps)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([A-Za-z_]+)/.*$" "\\1" used "${line}")
      if(used STREQUAL folder OR NOT DEFINED RANK_${used})
        continue()
      endif()
      set(mine ${RANK_${folder}})
      set(theirs ${RANK_${used}})
      set(ok FALSE)
      if(used STREQUAL "sms" AND NOT file MATCHES "^reminders/messages/")
        set(ok FALSE)
      elseif(folder STREQUAL "sms")
        set(ok FALSE)
      elseif(theirs LESS mine)
        set(ok TRUE)
      elseif(folder STREQUAL "frameworks" AND used STREQUAL "printing")
        set(ok TRUE)
      elseif("${file} ${used}" IN_LIST ALLOWED)
        set(ok TRUE)
      endif()
      if(NOT ok)
        string(STRIP "${line}" line)
        list(APPEND faults "${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that break the folder layers (docs/architecture.md):\n  ${text}")
endif()
message(STATUS "Folder layers kept")
