# The ports framework of the stand-in make, included last by every port Makefile
# (.include <vn.port.mk>). It gives a port the variables the installer asks for and targets
# that record themselves in ${VN_FREEBSD_LOG} ("<target>: <PKGNAME>").

PORTREVISION?=	0
PORTEPOCH?=	0
OPTIONSFILE?=	/var/db/ports/${PORTNAME}/options
COMMENT?=	${PORTNAME} port
PREFIX?=	/usr/local
MAINTAINER?=	ports@FreeBSD.org
CATEGORIES?=	${.CURDIR:H:T}
WWW?=

_VN_PKGVERSION=	${PORTVERSION}
.if "${PORTREVISION}" != "" && "${PORTREVISION}" != "0"
_VN_PKGVERSION:=	${_VN_PKGVERSION}_${PORTREVISION}
.endif
.if "${PORTEPOCH}" != "" && "${PORTEPOCH}" != "0"
_VN_PKGVERSION:=	${_VN_PKGVERSION},${PORTEPOCH}
.endif
PKGNAME?=	${PORTNAME}-${_VN_PKGVERSION}

PKG_DBDIR?=	/var/db/pkg
VN_FREEBSD_LOG?=	/dev/null
VN_RUN_DEPENDS?=

.MAIN: all

all: build

build:
	@echo "build: ${PKGNAME}" >> ${VN_FREEBSD_LOG}

# Registers the package as pkg_info lists it (one command line: one shell).
install: build
	@echo "install: ${PKGNAME}" >> ${VN_FREEBSD_LOG} && mkdir -p ${PKG_DBDIR}/${PKGNAME} && \
	  echo "${COMMENT}" > ${PKG_DBDIR}/${PKGNAME}/+COMMENT

deinstall:
	@echo "deinstall: ${PKGNAME}" >> ${VN_FREEBSD_LOG}
	@rm -rf ${PKG_DBDIR}/${PKGNAME}

clean:
	@echo "clean: ${PKGNAME}" >> ${VN_FREEBSD_LOG}

# The product's base port removes what conflicts with it and prepares the system.
all-conflicts:
	@echo "all-conflicts: ${PKGNAME}" >> ${VN_FREEBSD_LOG}

product-pre-cmd:
	@echo "product-pre-cmd: ${PKGNAME}" >> ${VN_FREEBSD_LOG}

# The port's line of the ports index: 13 fields separated by '|' (name, port directory,
# prefix, comment, description file, maintainer, categories, the extract, patch, fetch, build
# and run dependencies, web site). A port names its run dependencies in VN_RUN_DEPENDS
# ("name-version ...").
describe:
	@echo '${PKGNAME}|${.CURDIR}|${PREFIX}|${COMMENT}|${.CURDIR}/pkg-descr|${MAINTAINER}|${CATEGORIES}|||||${VN_RUN_DEPENDS}|${WWW}'

# The product ports' own installation. "ql-install-check" exists only in a port that sets
# VN_HAS_QL=yes; "ql-install" with -DSYSTEM_ONLY installs what the port needs from the system
# but not the port itself.
.if defined(VN_HAS_QL) && ${VN_HAS_QL} == "yes"
ql-install-check:
	@echo "ql-install-check: ${PKGNAME}" >> ${VN_FREEBSD_LOG}
.endif

.if defined(SYSTEM_ONLY)
ql-install:
	@echo "ql-install -DSYSTEM_ONLY: ${PKGNAME}" >> ${VN_FREEBSD_LOG}
.else
ql-install: install
	@echo "ql-install: ${PKGNAME}" >> ${VN_FREEBSD_LOG}
.endif

.PHONY: all build install deinstall clean describe all-conflicts product-pre-cmd ql-install
