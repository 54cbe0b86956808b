# Generates the SOAP bindings from the schema and applies the few fixes that make gSOAP 2.8's
# output keep the wire form our peers rely on. Run by the build (cmake -P) with:
#   SOAPCPP2   the soapcpp2 program
#   IMPORT_DIR gSOAP's import folder (stlvector.h)
#   SCHEMA     soap/schema/GQXCSoapSchema.h
#   ENVELOPE   soap/schema/GQXCSoapEnvelope.h
#   OUT_DIR    the folder in the build tree that receives the generated files
#   SERIALIZER_FILES  how many files the serializers are spread over (GQXCSoapC_1.cpp to _N.cpp)
#
# Every fix states the exact text it expects in the generated code and how often; when a newer
# generator writes something else the build stops here instead of producing bindings that talk
# differently.

cmake_minimum_required(VERSION 3.20)

foreach(var SOAPCPP2 IMPORT_DIR SCHEMA ENVELOPE OUT_DIR SERIALIZER_FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "GQXCSoapGenerate: ${var} is not set")
  endif()
endforeach()
if(SERIALIZER_FILES LESS 2)
  message(FATAL_ERROR "GQXCSoapGenerate: SERIALIZER_FILES must be at least 2 (the dispatchers and the rest)")
endif()

function(qx_soapcpp2)
  execute_process(COMMAND ${SOAPCPP2} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out MATCHES "WARNING|[Ww]arning:")
    message(FATAL_ERROR "soapcpp2 ${ARGN} failed or warned:\n${out}")
  endif()
endfunction()

# Replaces <old> by <new> in the variable <var>; <old> must occur exactly <count> times.
function(qx_replace var old new count what)
  string(LENGTH "${${var}}" full_length)
  string(REPLACE "${old}" "" stripped "${${var}}")
  string(LENGTH "${stripped}" stripped_length)
  string(LENGTH "${old}" old_length)
  math(EXPR found "(${full_length} - ${stripped_length}) / ${old_length}")
  if(NOT found EQUAL count)
    message(FATAL_ERROR "GQXCSoapGenerate: ${what}: expected ${count} occurrence(s) of\n"
                        "${old}\nin the generated code, found ${found}. The generator's output "
                        "changed; review the fix before building again.")
  endif()
  string(REPLACE "${old}" "${new}" replaced "${${var}}")
  set(${var} "${replaced}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")
# The serializers come as many small files (ten types each) that are packed below into a fixed
# number of compilation units: one unit would take a third of a clean build on its own, and the
# build must know the file names before anything is generated.
set(parts_dir "${OUT_DIR}/serializer-parts")
file(MAKE_DIRECTORY "${parts_dir}")
qx_soapcpp2(-i -e -1 -qGQXCSoap -L -w -x -f10 -d${parts_dir} -I${IMPORT_DIR} ${SCHEMA})
qx_soapcpp2(-pGQXCSoapEnvelope -L -w -x -d${OUT_DIR} ${ENVELOPE})
file(GLOB headers_and_services "${parts_dir}/*.h" "${parts_dir}/*.nsmap" "${parts_dir}/*Proxy.cpp"
     "${parts_dir}/*Service.cpp")
file(COPY ${headers_and_services} DESTINATION "${OUT_DIR}")

file(READ "${SCHEMA}" schema)
string(REPLACE ";" "," schema "${schema}")

# Service prefix -> generated class name part (GQXE -> Engine: EngineService, EngineProxy).
string(REGEX MATCHALL "//gsoap [A-Za-z]+ +service name: +[A-Za-z]+" service_lines "${schema}")
foreach(line ${service_lines})
  string(REGEX MATCH "//gsoap ([A-Za-z]+) +service name: +([A-Za-z]+)" unused "${line}")
  set(service_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

# Every part is a whole compilation unit: the same opening up to the source stamp, the bodies of
# its serializers, the same closing from the end of the namespace. The bodies are joined with a
# boundary line, fixed as one text and packed again along those boundaries.
set(part_boundary "\n// @qx-serializer-part@\n")
set(body_end "\n} // namespace GQXCSoap\n")
file(GLOB part_files "${parts_dir}/GQXCSoapC_[0-9][0-9][0-9].cpp")
list(SORT part_files)
if(NOT part_files)
  message(FATAL_ERROR "GQXCSoapGenerate: soapcpp2 -f wrote no serializer files GQXCSoapC_nnn.cpp")
endif()
set(serializers "")
set(part_count 0)
foreach(part_file ${part_files})
  file(READ "${part_file}" text)
  string(FIND "${text}" "\nSOAP_SOURCE_STAMP(" stamp_at)
  string(FIND "${text}" "${body_end}" end_at REVERSE)
  string(FIND "${text}" "${part_boundary}" boundary_at)
  if(stamp_at LESS 0 OR end_at LESS stamp_at OR NOT boundary_at EQUAL -1)
    message(FATAL_ERROR "GQXCSoapGenerate: ${part_file} does not have the expected opening, "
                        "source stamp and closing; review the packing before building again.")
  endif()
  math(EXPR body_at "${stamp_at} + 1")
  string(SUBSTRING "${text}" ${body_at} -1 rest)
  string(FIND "${rest}" "\n" line_end)
  math(EXPR body_at "${body_at} + ${line_end} + 1")
  math(EXPR body_length "${end_at} - ${body_at}")
  string(SUBSTRING "${text}" ${body_at} ${body_length} body)
  if(part_count EQUAL 0)
    string(SUBSTRING "${text}" 0 ${body_at} opening)
    string(SUBSTRING "${text}" ${end_at} -1 closing)
  endif()
  string(APPEND serializers "${part_boundary}${body}")
  math(EXPR part_count "${part_count} + 1")
endforeach()

# 1. Ordinary enumerations. gSOAP 2.8 refuses a number outside the table and an empty element;
#    our readers keep any number (the converters decide what it means) and read empty content
#    as 0, and our writers keep the sign of a negative number. xsd:boolean keeps its range
#    check: it is defined as false or true.
string(REGEX MATCHALL "\nenum [A-Za-z0-9_]+[ \n]*{" enum_heads "${schema}")
foreach(head ${enum_heads})
  string(REGEX MATCH "enum ([A-Za-z0-9_]+)" unused "${head}")
  set(enum ${CMAKE_MATCH_1})
  if(enum STREQUAL "xsd__boolean")
    continue()
  endif()
  string(REGEX MATCH "soap_s2${enum}\\(struct soap \\*soap, const char \\*s, enum ${enum} \\*a\\)[^}]*n > ([0-9]+)\\)"
         unused "${serializers}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "GQXCSoapGenerate: no range check found in soap_s2${enum}")
  endif()
  qx_replace(serializers
    "\t\t*a = (enum ${enum})map->code;\n\telse if (!*s)\n\t\treturn soap->error = SOAP_EMPTY;\n\telse\n\t{\tint n;\n\t\tif (soap_s2int(soap, s, &n) || n < 0 || n > ${CMAKE_MATCH_1})\n"
    "\t\t*a = (enum ${enum})map->code;\n\telse if (!*s)\n\t\t*a = (enum ${enum})0;\n\telse\n\t{\tint n;\n\t\tif (soap_s2int(soap, s, &n))\n"
    1 "reading of enumeration ${enum}")
  # A number outside the table goes out as the signed value it holds: gSOAP widens the enum's
  # unsigned storage, so -1 would be written as 4294967295, which no reader takes.
  qx_replace(serializers
    "soap_code_str(soap_codes_${enum}, (long)n);\n\tif (s)\n\t\treturn s;\n\treturn soap_long2s(soap, (long)n);"
    "soap_code_str(soap_codes_${enum}, (long)(int)n);\n\tif (s)\n\t\treturn s;\n\treturn soap_long2s(soap, (long)(int)n);"
    1 "writing of enumeration ${enum}")
endforeach()

#    Since a member may so hold any number (and a caller may set any number before writing),
#    every enumeration, bit sets ("enum *") included, gets int as its fixed underlying type:
#    without one, a number beyond the range of the enumerators' bits is undefined behaviour.
file(READ "${OUT_DIR}/GQXCSoapStub.h" stub)
string(REGEX MATCHALL "\nenum (\\* )?[A-Za-z0-9_]+[ \n]*{" all_enum_heads "${schema}")
foreach(head ${all_enum_heads})
  string(REGEX MATCH "([A-Za-z0-9_]+)[ \n]*{" unused "${head}")
  qx_replace(stub "\nenum ${CMAKE_MATCH_1} {\n" "\nenum ${CMAKE_MATCH_1} : int {\n" 1
             "underlying type of enumeration ${CMAKE_MATCH_1}")
endforeach()
file(WRITE "${OUT_DIR}/GQXCSoapStub.h" "${stub}")

# 2. Derived records announce their own type wherever they are written, also as a member or a
#    list item, where gSOAP 2.8 writes none; a reader that expects the base class relies on it.
#    A type named by the caller still wins: record files put every record as "QXType".
string(REGEX MATCHALL "class [A-Za-z0-9_]+ : public [A-Za-z0-9_]+" derived_heads "${schema}")
foreach(head ${derived_heads})
  string(REGEX MATCH "class ([A-Za-z0-9_]+) :" unused "${head}")
  set(class ${CMAKE_MATCH_1})
  qx_replace(serializers
    "SOAP_TYPE_GQXCSoap_${class}), type ? type : \"${class}\"))"
    "SOAP_TYPE_GQXCSoap_${class}), type && *type ? type : \"${class}\"))"
    1 "xsi:type of derived record ${class}")
endforeach()

# 3. The calendar record ("tm") is refused as a type error when a field lies outside what a real
#    time gives, before any converter adds to it (GQXCSoapCalendarRange.h).
qx_replace(opening "#include \"GQXCSoapH.h\"\n"
  "#include \"GQXCSoapH.h\"\n#include \"soap/schema/GQXCSoapCalendarRange.h\"\n" 1 "calendar range check include")
qx_replace(serializers
  "\t\tif (soap_element_end_in(soap, tag))\n\t\t\treturn NULL;\n\t\tif ((soap->mode & SOAP_XML_STRICT) && (soap_flag_tm_sec > 0"
  "\t\tif (soap_element_end_in(soap, tag))\n\t\t\treturn NULL;\n\t\tif (!GQXCSoapCalendarFieldsInRange(*a))\n\t\t{\tsoap->error = SOAP_TYPE;\n\t\t\treturn NULL;\n\t\t}\n\t\tif ((soap->mode & SOAP_XML_STRICT) && (soap_flag_tm_sec > 0"
  1 "calendar range check of tm")

# 4. Every string element is read up to the bound of its name (GQXCSoapFieldBounds.h): gSOAP stops
#    at the first byte beyond it, and the caller learns which element was too long.
qx_replace(opening "#include \"soap/schema/GQXCSoapCalendarRange.h\"\n"
  "#include \"soap/schema/GQXCSoapCalendarRange.h\"\n#include \"soap/schema/GQXCSoapFieldBounds.h\"\n" 1
  "string bound include")
qx_replace(serializers
  "\t\t{\tif (!(t = soap_string_in(soap, 1, 0, -1, NULL)))\n\t\t\t\treturn NULL;\n"
  "\t\t{\tif (!(t = soap_string_in(soap, 1, 0, GQXCSoapStringBound(soap, tag), NULL)))\n\t\t\t{\tGQXCSoapStringTooLong(soap, tag);\n\t\t\t\treturn NULL;\n\t\t\t}\n"
  2 "bounded string readers")


# Packing: the first part holds the type dispatchers (the largest functions) and gets a unit of its
# own; the others fill the remaining units in order, each about the same size. Later parts may be
# empty, so a unit may hold no serializer at all; it still exists, because the build names it.
set(unit_text "")
set(unit 1)
set(rest "${serializers}")
string(LENGTH "${serializers}" total_length)
set(first_length 0)
set(done_length 0)
set(index 0)
string(LENGTH "${part_boundary}" boundary_length)
while(NOT rest STREQUAL "")
  string(SUBSTRING "${rest}" ${boundary_length} -1 rest)
  string(FIND "${rest}" "${part_boundary}" next_at)
  if(next_at EQUAL -1)
    set(body "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${next_at} body)
    string(SUBSTRING "${rest}" ${next_at} -1 rest)
  endif()
  string(LENGTH "${body}" body_length)
  if(index EQUAL 0)
    set(first_length ${body_length})
    file(WRITE "${OUT_DIR}/GQXCSoapC_1.cpp" "${opening}${body}${closing}")
    set(unit 2)
  else()
    # Units 2..N share what the first part left; a part goes to the unit its middle falls in.
    math(EXPR middle "${done_length} + ${body_length} / 2")
    math(EXPR target_unit "2 + ${middle} * (${SERIALIZER_FILES} - 1) / (${total_length} - ${first_length} + 1)")
    while(unit LESS target_unit)
      file(WRITE "${OUT_DIR}/GQXCSoapC_${unit}.cpp" "${opening}${unit_text}${closing}")
      set(unit_text "")
      math(EXPR unit "${unit} + 1")
    endwhile()
    string(APPEND unit_text "${body}")
    math(EXPR done_length "${done_length} + ${body_length}")
  endif()
  math(EXPR index "${index} + 1")
endwhile()
while(NOT unit GREATER SERIALIZER_FILES)
  file(WRITE "${OUT_DIR}/GQXCSoapC_${unit}.cpp" "${opening}${unit_text}${closing}")
  set(unit_text "")
  math(EXPR unit "${unit} + 1")
endwhile()
file(REMOVE_RECURSE "${parts_dir}")

# 5. Operations whose result is a record answer with the record element itself, unprefixed
#    ("GQXCgSoapJobStatus" directly in the body); gSOAP 2.8 would wrap it in
#    "ns:OperationResponse". The server writes the record, the proxy reads exactly that element.
string(REGEX MATCHALL "int [A-Za-z]+__[A-Za-z]+\\([^)]*&outRecord\\)" record_ops "${schema}")
if(NOT record_ops)
  message(FATAL_ERROR "GQXCSoapGenerate: no operation answers with a record")
endif()
foreach(op_decl ${record_ops})
  string(REGEX MATCH "int ([A-Za-z]+)__([A-Za-z]+)\\(" unused "${op_decl}")
  set(ns ${CMAKE_MATCH_1})
  set(op ${CMAKE_MATCH_2})
  string(REGEX MATCH "([A-Za-z0-9_]+) &outRecord\\)$" unused "${op_decl}")
  set(record ${CMAKE_MATCH_1})
  set(service ${service_of_${ns}})
  set(wrapper "${ns}__${op}Response")

  # A class writes itself through its virtual soap_put; a plain record has a put function.
  if(schema MATCHES "\nclass ${record}\n")
    set(put "soap_tmp_${wrapper}.outRecord.soap_put(soap, \"${record}\", \"\")")
  else()
    set(put "soap_put_${record}(soap, &soap_tmp_${wrapper}.outRecord, \"${record}\", \"\")")
  endif()
  set(file "${OUT_DIR}/GQXCSoap${service}Service.cpp")
  file(READ "${file}" text)
  qx_replace(text
    "soap_put_${wrapper}(soap, &soap_tmp_${wrapper}, \"${ns}:${op}Response\", \"\")"
    "${put}" 2 "${ns}:${op} answering with ${record}")
  file(WRITE "${file}" "${text}")

  set(file "${OUT_DIR}/GQXCSoap${service}Proxy.cpp")
  file(READ "${file}" text)
  qx_replace(text "\tstruct ${wrapper} *soap_tmp_${wrapper};\n" "" 1 "${ns}:${op} proxy")
  qx_replace(text
    "\tsoap_tmp_${wrapper} = soap_get_${wrapper}(soap, NULL, \"\", NULL);\n\tif (!soap_tmp_${wrapper} || soap->error)\n"
    "\tif (!soap_get_${record}(soap, &outRecord, \"${record}\", NULL) || soap->error)\n"
    1 "${ns}:${op} proxy reading ${record}")
  qx_replace(text "\toutRecord = soap_tmp_${wrapper}->outRecord;\n" "" 1 "${ns}:${op} proxy")
  file(WRITE "${file}" "${text}")
endforeach()
