# The ports root and a category of the stand-in make (.include <vn.subdir.mk>). "make index"
# lists the ports below in the ports index ${PORTSDIR}/${INDEXFILE}, one line per port as its
# "describe" target prints it: the root writes the index anew, a category appends its ports.

PORTSDIR?=	/usr/ports
INDEXFILE?=	INDEX-7
_VN_MKDIR:=	${.PARSEDIR}

.if "${.CURDIR}" == "${PORTSDIR}"
_VN_PORTS=	*/*/Makefile
_VN_START=	: >
.else
_VN_PORTS=	*/Makefile
_VN_START=	touch
.endif

.MAIN: all

all:

# Nothing to clean in the stand-in's categories; make records the run itself.
clean:

index:
	@${_VN_START} ${PORTSDIR}/${INDEXFILE}
	@cd "${.CURDIR}" && for m in ${_VN_PORTS}; do \
	  grep -q '^\.include <vn\.port\.mk>' "$$m" 2>/dev/null || continue; \
	  (cd "$${m%/Makefile}" && ${.MAKE} -m ${_VN_MKDIR} describe) >>${PORTSDIR}/${INDEXFILE} || exit 1; \
	done

.PHONY: all clean index
